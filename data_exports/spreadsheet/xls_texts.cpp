// The spreadsheet objects that write text cells: texts with their paragraphs, and RTF texts as plain text.
#include "data_exports/spreadsheet/xls_objects.h"

#include "frame/hyperlink_text.h"
#include "platform/text.h"

#include <cmath>

namespace
{
/// A paragraph's "RVType": what kind of value its text shows.
namespace ValueType
{
constexpr int Date = 0x4000000;
constexpr int DateTime = 0x4000002;
constexpr int Number = 0x8000000;
constexpr int Text = 0x10000000;
} // namespace ValueType

/// A cell's "Alignment.Vertical" as the engine gives it.
constexpr int kCellMiddle = 6, kCellBottom = 8;

constexpr int kBoldWeight = 700;
constexpr double kPlainTextSize = 10;

/// A font size scaled down by "XLS.FontScalingPercentage", cut to whole points; a size of a point or less, and any
/// size at a scaling of 100 percent or more, stays as it is.
double ScaleFontSize(double points, int scaling)
{
    // 10 points at 89 percent give 8.9, cut to 8. A small size can be cut to 0 here;
    // CXLSDocument::GetFont raises it to 1.
    return points > 1 && scaling < 100 ? std::trunc(scaling * points / 100) : points;
}

/// Line-break code characters become line feeds, or blanks; tab code characters become blanks.
int ReplaceCodes(CString& text, int lineBreakCode, int tabCode, bool breaksAsBlanks)
{
    int breaks = 0;
    for (char16_t& character : text)
    {
        if (character == static_cast<char16_t>(lineBreakCode))
        {
            character = breaksAsBlanks ? u' ' : u'\n';
            ++breaks;
        }
    }
    for (char16_t& character : text)
    {
        if (character == static_cast<char16_t>(tabCode))
            character = u' ';
    }
    return breaks;
}
} // namespace

CXLSRvRTFPlainText::CXLSRvRTFPlainText(CExportTypeXLS& owner, const CPropertyNode& node, bool inCell)
    : CXLSRvObject(owner, node)
{
    // Inside a table the cell writes the text once its row and column are set; elsewhere nobody
    // else does, so it is written at once.
    if (!inCell)
        WriteItems();
}

void CXLSRvRTFPlainText::WriteItems()
{
    CString text = GetString(RvSection::TypeDependent, u"Text");
    ReplaceCodes(text, m_xls.GetLineBreakCode(), m_xls.GetTabCode(), false);
    // Vertical tabs become blanks, while line breaks stay line feeds, which the wrap flag set
    // below lets the cell show on separate lines.
    std::replace(text.begin(), text.end(), u'\v', u' ');
    if (text.empty())
        return QueueEmpty();

    const CFontDescription& font = m_xls.GetDefaultFont();
    TextItem item;
    InitTextItem(item);
    SetCorners(item, m_rect);
    item.charset = font.font.lfCharSet;
    item.bold = font.font.lfWeight == kBoldWeight ? 1 : 0;
    item.italic = font.font.lfItalic != 0;
    item.underline = font.font.lfUnderline != 0;
    item.strikeOut = font.font.lfStrikeOut != 0;
    item.fontFace = CStringView(font.font.lfFaceName);
    // The RTF text's own fonts are lost in plain text; it takes one size, whatever the scaling.
    item.fontSize = kPlainTextSize;
    item.wrap = 1;
    // The marker keeps ReadNumber from converting the text, so a content such as "007" stays a
    // string in every conversion mode.
    item.numberFormat = CStringView(u"RV_TEXT");
    item.horizontalAlignment = TextAlignment::Left;
    item.value = CStringView(text);
    if (m_xls.IsOnlyTableData())
    {
        // The table line and cell have set these counters just before they write their content.
        item.dataColumn = m_xls.GetDataOnlyColumn();
        item.dataRow = m_xls.GetDataOnlyRow();
    }
    Place(std::move(item));
}

CXLSRvText::CXLSRvText(CExportTypeXLS& owner, const CPropertyNode& node, const CCellContext& cell)
    : CXLSRvObject(owner, node), m_cell(cell)
{
    m_sKindName = u"Text";
    m_bFill = GetBool(RvSection::TypeDependent, u"bFill");
    m_frameSides.Read(GetSection(RvSection::TypeDependent));
    // Only the lists named "Paragraph" hold text; frames and pictures are lists too.
    GetSection(RvSection::TypeDependent)
        .EnumChildren(u"Paragraph", [this](const CPropertyNode& paragraph) { CreateParagraph(paragraph); });
    // Comes after the paragraphs are created, because writing goes through their list. Within a
    // cell the table cell triggers the writing instead.
    if (!cell.inCell)
        WriteItems();
}

void CXLSRvText::CreateParagraph(const CPropertyNode& node)
{
    m_listParagraphs.push_back(std::make_unique<CXLSRvTextParagraph>(*this, node, m_cell));
}

void CXLSRvText::WriteItems()
{
    if (HasPicture())
        return AddPicture();
    if (m_bFill || m_frameSides.HasSide())
    {
        // The frame goes first, so that the paragraphs' cells find its fill and borders and carry
        // them into their own formats.
        RectRecord frame = MakeFrame(m_rect);
        if (m_bFill)
            FillFrame(frame, m_colorBG);
        m_frameSides.CopyTo(frame);
        Place(frame);
    }
    for (const auto& paragraph : m_listParagraphs)
    {
        CString ignored;
        paragraph->Write(ignored);
    }
    if (m_listParagraphs.empty())
        QueueEmpty();
}

CXLSRvTextParagraph::CXLSRvTextParagraph(CXLSRvText& parent, const CPropertyNode& node, const CCellContext& cell)
    : CXLSRvObject(parent.m_xls, node), m_parent(parent), m_cell(cell)
{
}

// Chooses the format text for CXLSDocument::ReadNumber. In mode 3 it also replaces the value by
// the report's unformatted one, if there is one, so the caller must use the value only after this
// call.
CString CXLSRvTextParagraph::GetNumberFormat(int type, CString& value) const
{
    const CString& conversion = m_xls.GetConvertNumericText();
    const auto typeMarker = [type]() -> CString
    {
        if (type == ValueType::Date || type == ValueType::DateTime)
            return u"RV_DATE";
        // An empty result is meant for numbers: it leads to the default format built from the
        // job's decimals below. The other types get a marker that keeps the text a string.
        if (type == ValueType::Number)
            return {};
        return type == ValueType::Text ? u"RV_TEXT" : u"RV_NOPARSING";
    };
    CString format;
    if (conversion == u"2")
        format = typeMarker();
    else if (conversion == u"3")
    {
        format = GetString(RvSection::Object, u"XLS/Format");
        value = GetString(RvSection::Object, u"XLS/OrgValue", value);
        if (format.empty())
            format = typeMarker();
    }
    // Mode 1 uses the delivered format but leaves the formatted text as the value, unlike mode 3.
    if (format.empty() && conversion == u"1")
        format = GetString(RvSection::Object, u"XLS/Format");
    if (format.empty())
    {
        // Two job decimals give "0.00", none gives "0".
        format = u"0";
        if (m_xls.GetJobDecimals() > 0)
            format += u"." + CString(static_cast<std::size_t>(m_xls.GetJobDecimals()), u'0');
    }
    return format;
}

void CXLSRvTextParagraph::SetFont(TextItem& item) const
{
    CFontDescription font = m_xls.GetDefaultFont();
    bool isDefault = false;
    // Whether no font is found or the one found is flagged as default, the document's default font
    // is used in full, so nothing the call has filled in remains. The size is scaled in either
    // case.
    if (!GetFont(RvSection::Object, u"Font", font, isDefault) || isDefault)
        font = m_xls.GetDefaultFont();
    item.fontSize = ScaleFontSize(font.size, m_xls.GetFontScaling());
    item.fontColor = static_cast<std::int32_t>(font.color);
    item.bold = font.font.lfWeight == kBoldWeight ? 1 : 0;
    item.italic = font.font.lfItalic != 0;
    item.underline = font.font.lfUnderline != 0;
    item.strikeOut = font.font.lfStrikeOut != 0;
    item.charset = font.font.lfCharSet;
    item.fontFace = CStringView(font.font.lfFaceName);
}

void CXLSRvTextParagraph::WriteItems()
{
    // A cell cannot hold a link inside its text: it shows the link's text.
    CString text = RemoveHyperlinkMarkup(GetString(RvSection::Object, u"Text"));
    const int wrap = GetInt(RvSection::Object, u"Wrap", 1);
    const int alignment = GetInt(RvSection::Object, u"Alignment");
    const int type = GetInt(RvSection::Object, u"RVType", ValueType::Text);
    const bool justified = GetBool(RvSection::Object, u"Justified");

    TextItem item;
    InitTextItem(item);
    item.rotation = m_parent.GetInt(RvSection::TypeDependent, u"Rotation.Degrees");
    SetFont(item);
    item.wrap = wrap == 1 ? 1 : 0;
    // Has to run before the text is cleaned and stored, since it can replace the text by the
    // unformatted value.
    item.numberFormat = CStringView(GetNumberFormat(type, text));

    CRect rect = GetRect(RvSection::Object, u"Rect.SCM");
    // In a table the text's own rectangle decides the position, so that a paragraph lands in its
    // table cell, and the vertical alignment comes from that cell. Engine values other than 6 and
    // 8 mean top.
    if (m_cell.inCell)
    {
        rect = m_parent.GetRect();
        item.verticalAlignment = m_cell.verticalAlignment == kCellMiddle   ? TextAlignment::Middle
                                 : m_cell.verticalAlignment == kCellBottom ? TextAlignment::Bottom
                                                                           : TextAlignment::Top;
    }
    SetCorners(item, rect);
    if (m_xls.IsOnlyTableData())
    {
        item.dataColumn = m_xls.GetDataOnlyColumn();
        item.dataRow = m_xls.GetDataOnlyRow();
    }
    if (m_parent.IsFilled())
    {
        item.fillType = kSolidFill;
        item.fillColor = item.secondFillColor = static_cast<std::int32_t>(m_parent.GetBackgroundColor());
    }
    // Justified wins over the alignment value; of the values, 0 is left, 6 is centre and any other
    // one is right.
    item.horizontalAlignment = justified        ? TextAlignment::Justified
                               : alignment == 0 ? TextAlignment::Left
                               : alignment == 6 ? TextAlignment::Centre
                                                : TextAlignment::Right;

    // A data-only sheet replaces the report's wrap setting. If line wraps are ignored, two lines
    // become one with a blank between them and no wrap; otherwise the cell wraps only if the text
    // has a line break. Other sheets keep the setting.
    const bool breaksAsBlanks = m_xls.IsOnlyTableData() && m_xls.IsIgnoreLineWrap();
    const int breaks = ReplaceCodes(text, m_xls.GetLineBreakCode(), m_xls.GetTabCode(), breaksAsBlanks);
    if (breaksAsBlanks)
        item.wrap = 0;
    else if (m_xls.IsOnlyTableData())
        item.wrap = breaks > 0 ? 1 : 0;

    // Tested only now, because the text may have been replaced by the unformatted value on the
    // way.
    if (text.empty())
        return QueueEmpty();
    item.value = CStringView(text);
    Place(std::move(item));
}
