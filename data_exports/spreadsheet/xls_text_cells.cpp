// Text items become cells: a number or a string, with a format that keeps the frame already on the cell.
#include "data_exports/spreadsheet/xls_document.h"
#include "data_exports/spreadsheet/xls_exporter.h"
#include "data_exports/spreadsheet/xls_number_text.h"
#include "platform/encoding.h"
#include "platform/format.h"

#include <cmath>

namespace
{
/// "XLS.ConvertNumeric".
namespace Conversion
{
constexpr int None = 0;
constexpr int Lenient = 2;
constexpr int ByFormat = 3;
} // namespace Conversion

/// The texts of cells that are longer are not marked as text; the text format would cut them short.
constexpr std::size_t kLongestMarkedText = 250;

constexpr CStringView kDefaultNumberFormat = u"0.00";

/// The system's decimal separator; this module does not depend on the locale.
constexpr CStringView kSystemDecimalSeparator = u".";

HorizontalAlignment XLSAlignH(int alignment)
{
    switch (alignment)
    {
    case TextAlignment::Centre:
        return HorizontalAlignment::Centre;
    case TextAlignment::Right:
        return HorizontalAlignment::Right;
    case TextAlignment::Justified:
        return HorizontalAlignment::Justify;
    default:
        return HorizontalAlignment::Left;
    }
}

VerticalAlignment XLSAlignV(int alignment)
{
    return alignment == TextAlignment::Top      ? VerticalAlignment::Top
           : alignment == TextAlignment::Middle ? VerticalAlignment::Centre
                                                : VerticalAlignment::Bottom;
}

// Spreadsheet formats express downward text as values above 90, up to 180 for fully vertical, so
// 270 degrees becomes 180. Angles other than 90 and 270 are written unrotated.
int XLSRotation(int degrees)
{
    return degrees == 90 ? 90 : degrees == 270 ? 180 : 0;
}

// Matches the markers that CXLSRvTextParagraph::GetNumberFormat returns, such as RV_TEXT and
// RV_DATE. They are not number formats and must not be registered in the book.
bool IsReportMarker(CStringView format)
{
    return format.starts_with(u"RV");
}
} // namespace

// Borders stay out of the hash because the data-only comparison ignores them, and entries that
// compare equal must hash equal. Entries that differ only in borders share a hash and are told
// apart by the comparison.
std::size_t CXLSDocument::CCellFormatEntryHash::operator()(const CCellFormatEntry& entry) const
{
    return CCellFormatKeyHash()(entry.key);
}

bool CXLSDocument::CCellFormatEntryEquals::operator()(const CCellFormatEntry& a, const CCellFormatEntry& b) const
{
    if (dataOnly)
        return CellFormatKeyEqualsDataOnly(a.key, b.key);
    return CellFormatKeyEquals(a.key, b.key) && a.borders == b.borders;
}

// Registers each format text with the book once and remembers the id. An id of 0 is remembered
// too; ReadNumber takes it to mean that no number can be written with this format.
int CXLSDocument::FindNumFormat(CStringView text)
{
    const CString key(text);
    if (const auto found = m_mapNumberFormats.find(key); found != m_mapNumberFormats.end())
        return found->second;
    const int id = m_book.AddCustomNumberFormat(text);
    m_mapNumberFormats.emplace(key, id);
    return id;
}

bool CXLSDocument::ConvertNumber(const TextItem& item, CellFormatKey& key, double& value)
{
    // "NaN", "inf" or "1e309" read as numbers that no cell can hold: such a text stays what the report shows.
    const int textFormat = key.numberFormatId;
    if (!ReadNumber(item, key, value))
        return false;
    if (std::isfinite(value))
        return true;
    key.numberFormatId = textFormat;
    return false;
}

// Decides whether a text becomes a number and picks the format id that goes with it. On false the
// caller writes the string and ignores the value, which a failed attempt may have changed.
bool CXLSDocument::ReadNumber(const TextItem& item, CellFormatKey& key, double& value)
{
    const int conversion = m_owner.GetConvertNumeric();
    const CStringView format = item.numberFormat.View();
    const CStringView text = item.value.View();
    if (conversion == Conversion::None)
        return false;
    if (IsReportMarker(format))
    {
        // A text of 249 characters gets the text format, one of 250 the general format; both are
        // written as strings.
        key.numberFormatId = text.size() < kLongestMarkedText ? kTextNumberFormat : kGeneralNumberFormat;
        return false;
    }
    // Reads the text with the report's separators. The key changes only after both the parse and
    // the format lookup succeed, so a failure leaves the string's format alone. An empty format
    // stands for two decimals.
    const auto parse = [&](CStringView numberFormat, bool lenient)
    {
        if (!ParseNumericText(text, value, m_owner.GetDecimalSeparator(), m_owner.GetThousandsSeparator(), lenient))
            return false;
        const int id = FindNumFormat(numberFormat.empty() ? kDefaultNumberFormat : numberFormat);
        if (id == 0)
            return false;
        key.numberFormatId = id;
        return true;
    };
    // The value is the report's own, unformatted, in the system's notation; only the whole of it is a number.
    const auto readPlain = [&]
    {
        CString plain(text);
        ReplaceAll(plain, kSystemDecimalSeparator, u".");
        return ReadWholeNumber(ToUtf8(plain), value);
    };
    // Modes other than None and ByFormat end here: 2 parses leniently, any other value, such as 1,
    // strictly. The text is the formatted one in these modes, hence the report's separators.
    if (conversion != Conversion::ByFormat)
        return parse(format, conversion == Conversion::Lenient);
    if (format.starts_with(u"0."))
    {
        // The report's separators are those of its formatted texts: 12345.67 is no 1234567 where "." groups.
        if (!readPlain())
            return parse(format, false);
        const int id = FindNumFormat(format);
        if (id == 0)
            return false;
        key.numberFormatId = id;
        return true;
    }

    // Formats that do not begin with "0.", such as "0" or a percentage, accept the plain value
    // only. Without a fallback parse, a text that is not wholly a number stays a string.
    const int id = FindNumFormat(format);
    if (id == 0 || !readPlain())
        return false;
    key.numberFormatId = id;
    return true;
}

int CXLSDocument::GetFont(const TextItem& item)
{
    // Fonts come in whole points, cut: the key holds the size that the font gets, so that two sizes that the cut
    // makes one share a font, and two that it keeps apart do not.
    const double size = std::max(1.0, std::trunc(item.fontSize));
    const CString key = Format(u"%s|%d|%d|%d|%d|%d|%.0f", item.fontFace.View(), item.bold, item.italic, item.strikeOut,
                               item.underline, item.fontColor, size);
    if (const auto found = m_mapFonts.find(key); found != m_mapFonts.end())
        return found->second;
    const int font = m_book.AddFont();
    CSheetFont& look = m_book.GetFont(font);
    look.face = item.fontFace.empty() ? CStringView(u"Arial") : item.fontFace.View();
    look.bold = item.bold == 1;
    look.italic = item.italic == 1;
    look.strikeOut = item.strikeOut == 1;
    look.underline = item.underline != 0;
    look.color = static_cast<COLORREF>(item.fontColor);
    look.size = size;
    m_mapFonts.emplace(key, font);
    return font;
}

// Builds the format for a text from its key and from the format already on its cell. A cell has a
// single format, so without copying borders and fill here, writing the text would wipe out the
// frame placed before it. A negative existing id means there is nothing to keep.
int CXLSDocument::MakeTextFormat(const TextItem& item, const CellFormatKey& key, int existing)
{
    const int format = m_book.AddFormat();
    // Changes are made on a copy and reach the book only with the assignment at the end, after the
    // font has been found or added.
    CCellFormat look = m_book.GetFormat(format);
    if (existing >= 0)
    {
        const CCellFormat& underneath = std::as_const(m_book).GetFormat(existing);
        std::copy(std::begin(underneath.borders), std::end(underneath.borders), std::begin(look.borders));
        look.pattern = underneath.pattern;
        if (look.pattern != FillPattern::None)
        {
            look.patternBackground = underneath.patternBackground;
            look.patternForeground = underneath.patternForeground;
        }
    }
    look.wrap = key.wrap != 0;
    TextItem fontItem = item;
    if (!IsOnlyTableData())
    {
        look.horizontal = XLSAlignH(key.horizontalAlignment);
        look.vertical = XLSAlignV(key.verticalAlignment);
        look.rotation = XLSRotation(key.rotation);
    }
    else
    {
        // A data-only sheet uses the default font's face, size and colour without the font scaling
        // and drops underline and strike-out; bold and italic still come from the item. Vertical
        // alignment and rotation are left as the new format has them.
        const CFontDescription& font = m_owner.GetDefaultFont();
        fontItem.fontFace = CStringView(font.font.lfFaceName);
        fontItem.fontSize = font.size;
        fontItem.fontColor = static_cast<std::int32_t>(font.color);
        fontItem.underline = 0;
        fontItem.strikeOut = 0;
        look.horizontal = XLSAlignH(key.horizontalAlignment);
    }
    look.font = GetFont(fontItem);
    look.numberFormat = key.numberFormatId;
    m_book.GetFormat(format) = look;
    return format;
}

// Places a text at the top left cell of the range its rectangle covers, or at the row and column
// counted for a data-only sheet. It then looks up a shared format and writes a number or a string
// with it.
void CXLSDocument::WriteTextItem(CSheet& sheet, const TextItem& item, const RectRecord* precedingFrame)
{
    int row = 0, column = 0;
    if (!IsOnlyTableData())
    {
        const CCellRange range = GetCellRange(item.left, item.top, item.right, item.bottom);
        MergeCells(sheet, range, precedingFrame);
        row = range.firstRow;
        column = range.firstColumn;
    }
    else
    {
        row = item.dataRow;
        column = item.dataColumn;
        if (m_owner.IsAutoFit())
            sheet.SetColumnWidth(column, column, -1);
    }

    CellFormatKey key = CopyCellFormatKey(item);
    double value = 0;
    // Runs before the cache entry is built, because the number format it selects is part of the
    // key.
    const bool asNumber = ConvertNumber(item, key, value);

    // The entry also takes over the fill and borders underneath. Otherwise the same text style on
    // a framed and on a plain cell would find one format, and one of the two cells would show the
    // wrong frame.
    CCellFormatEntry entry{std::move(key), {}};
    const int existing = row >= 0 && column >= 0 ? sheet.GetCellFormat(row, column) : -1;
    if (existing >= 0)
    {
        const CCellFormat& underneath = std::as_const(m_book).GetFormat(existing);
        entry.key.fillType = static_cast<int>(underneath.pattern);
        entry.key.fillColor = static_cast<std::int32_t>(underneath.patternForeground);
        entry.key.secondFillColor = static_cast<std::int32_t>(underneath.patternBackground);
        std::copy(std::begin(underneath.borders), std::end(underneath.borders), entry.borders.begin());
    }
    int format = 0;
    if (const auto found = m_mapCellFormats.find(entry); found != m_mapCellFormats.end())
        format = found->second;
    else
    {
        // Reads entry.key, so it has to come before the entry is moved into the map.
        format = MakeTextFormat(item, entry.key, existing);
        m_mapCellFormats.emplace(std::move(entry), format);
    }

    if (asNumber)
        sheet.WriteNumber(row, column, value, format);
    else
        sheet.WriteString(row, column, item.value.View(), format);
}
