// SpreadsheetML in an Open Packaging container.
#include "components/open_xml/package_writer.h"
#include "components/spreadsheet/book_codecs.h"
#include "components/spreadsheet/cell_names.h"
#include "components/spreadsheet/escaped_text.h"
#include "components/spreadsheet/stored_styles.h"
#include "platform/text.h"

#include <map>
#include <set>

namespace
{
constexpr std::string_view kMainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Serves twice: as the address bound to the r prefix, and as the stem that RelationshipType
// extends into the type of a single relationship.
constexpr std::string_view kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kDrawingNamespace = "http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing";
constexpr std::string_view kMainDrawing = "http://schemas.openxmlformats.org/drawingml/2006/main";
// English Metric Units run 914400 to the inch, so at 96 pixels to the inch one pixel is 914400 /
// 96 = 9525.
constexpr std::int64_t kEmuPerPixel = 9525;

std::string RelationshipType(std::string_view name)
{
    return std::string(kRelationships) + "/" + std::string(name);
}

std::string ContentType(std::string_view name)
{
    return "application/vnd.openxmlformats-officedocument." + std::string(name);
}

// A COLORREF keeps red in its lowest byte, while the file wants alpha, red, green, blue from left
// to right, so the channels are taken out one by one. The alpha is fixed at FF, fully opaque:
// RGB(255, 128, 0) becomes FFFF8000.
std::string RGBText(COLORREF color)
{
    return AsciiFormat("FF%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
}

// Yields an empty name for a style not listed here, None included. WriteBorders tests for None
// first and does not ask for its name.
std::string_view BorderStyleName(BorderStyle style)
{
    switch (style)
    {
    case BorderStyle::Thin:
        return "thin";
    case BorderStyle::Medium:
        return "medium";
    case BorderStyle::Dashed:
        return "dashed";
    case BorderStyle::Dotted:
        return "dotted";
    case BorderStyle::Thick:
        return "thick";
    case BorderStyle::Double:
        return "double";
    case BorderStyle::DashDot:
        return "dashDot";
    case BorderStyle::DashDotDot:
        return "dashDotDot";
    default:
        return {};
    }
}

// General has no name here and falls to the empty default; WriteCellFormats leaves the attribute
// out in that case instead of calling this.
std::string_view HorizontalName(HorizontalAlignment alignment)
{
    switch (alignment)
    {
    case HorizontalAlignment::Left:
        return "left";
    case HorizontalAlignment::Centre:
        return "center";
    case HorizontalAlignment::Right:
        return "right";
    case HorizontalAlignment::Justify:
        return "justify";
    default:
        return {};
    }
}

// Whatever is neither Top nor Centre comes out as bottom, which is also the format's default.
std::string_view VerticalName(VerticalAlignment alignment)
{
    return alignment == VerticalAlignment::Top ? "top" : alignment == VerticalAlignment::Centre ? "center" : "bottom";
}

using CFillKey = std::tuple<FillPattern, COLORREF, COLORREF>;
using CBorderKey = std::array<std::pair<BorderStyle, COLORREF>, 4>;

/// Fills and borders are listed once each, apart from the cell formats that point at them.
template <class Value>
class CNumbered
{
public:
    // Returns the place of the value in the list, appending it only if an equal one is not there
    // yet. Adding A, B, A returns 0, 1, 0 and leaves two entries. Nothing is ever removed or
    // reordered, so a number once handed out stays valid.
    std::size_t Add(const Value& value)
    {
        // The size is read before the push, so it is exactly the place a new value will take. For
        // a value already known, emplace changes nothing and hands back the earlier entry.
        const auto [place, isNew] = m_mapIndexes.emplace(value, m_list.size());
        if (isNew)
            m_list.push_back(value);
        return place->second;
    }
    // The position in this list is the number Add returned, so it has to be written out in this
    // order.
    const std::vector<Value>& List() const { return m_list; }

private:
    std::vector<Value> m_list;
    std::map<Value, std::size_t> m_mapIndexes;
};

// Writes one book into one package, part by part. The cell formats are gathered once at
// construction, so the styles part and the cells that refer to it by number agree. Strings and
// pictures are instead collected while the sheets are written, through StringIndex and MediaName.
// The named element objects stay open until their scope ends, which is why the methods use nested
// blocks to shape the XML and to finish the root element before a part is closed.
class CXlsxWriter
{
public:
    // The members are initialised in the order of their declaration. The book is kept by reference
    // and must outlive the writer.
    CXlsxWriter(const CBook& book, CStringView path) : m_book(book), m_package(path), m_styles(CollectStyles(book)) {}

    void Write()
    {
        // The workbook names the sheet parts before they exist, so WriteSheet must later use the
        // same numbering from 1 as WriteWorkbook.
        WriteWorkbook();
        WriteStyles();
        for (std::size_t index = 0; index < m_book.GetSheetCount(); ++index)
            WriteSheet(*m_book.GetSheet(index), index + 1);
        // Has to follow every sheet: the list of strings and the count of their uses are filled
        // only by WriteCell, and a table written earlier would lack the entries that cells point
        // at.
        WriteSharedStrings();
        m_package.Close();
    }

private:
    void WriteWorkbook()
    {
        // The relationship from the package root is how a reader finds the workbook; everything
        // else is reached from there.
        m_package.AddRelationship(CPackageWriter::kRoot, RelationshipType("officeDocument"), "xl/workbook.xml");
        CXmlPart part(m_package, "xl/workbook.xml", ContentType("spreadsheetml.sheet.main+xml"));
        {
            auto workbook = part.Element("workbook");
            workbook.Attribute("xmlns", kMainNamespace).Attribute("xmlns:r", kRelationships);
            {
                // The block ends bookViews before sheets begins. The single view inside it is the
                // one that each sheet refers to with workbookViewId 0.
                auto views = part.Element("bookViews");
                part.Element("workbookView");
            }
            auto sheets = part.Element("sheets");
            for (std::size_t index = 0; index < m_book.GetSheetCount(); ++index)
            {
                const std::string id = m_package.AddRelationship("xl/workbook.xml", RelationshipType("worksheet"),
                                                                 AsciiFormat("worksheets/sheet%zu.xml", index + 1));
                part.Element("sheet")
                    .Attribute("name", m_book.GetSheet(index)->GetName())
                    .Attribute("sheetId", index + 1)
                    .Attribute("r:id", std::string_view(id));
            }
        }
        part.Close();
        // The ids of these two relationships are not kept, because a reader looks up the styles
        // and the shared strings by relationship type, not through an element of the workbook.
        m_package.AddRelationship("xl/workbook.xml", RelationshipType("styles"), "styles.xml");
        m_package.AddRelationship("xl/workbook.xml", RelationshipType("sharedStrings"), "sharedStrings.xml");
    }

    // Works in two passes. Fills and borders stand before the cell formats in the part and carry
    // their counts, so all formats are walked first to number them, and only then is anything
    // written.
    void WriteStyles()
    {
        CNumbered<CFillKey> fills;
        // Number 0 must be the empty fill: the formats without a pattern and the base format below
        // refer to it directly.
        fills.Add({FillPattern::None, 0, 0});
        fills.Add({FillPattern::Solid, 1, 1}); // the place of the gray pattern that every file has second
        CNumbered<CBorderKey> borders;
        borders.Add({});
        std::vector<std::pair<std::size_t, std::size_t>> formatParts;
        for (const CCellFormat& format : m_styles.formats)
        {
            // A format without a pattern goes straight to 0 whatever colours it still carries, so
            // leftover colours make no extra fills. The first real fill gets number 2, after the
            // two reserved places.
            const std::size_t fill =
                format.pattern == FillPattern::None
                    ? 0
                    : fills.Add({format.pattern, format.patternForeground, format.patternBackground});
            CBorderKey sides{};
            for (int side = 0; side < 4; ++side)
            {
                const CBorder& border = format.borders[side];
                // The colour of a side without a line is dropped, so formats that differ only in
                // the colour of an absent line share one border.
                sides[side] = border.style == BorderStyle::None ? std::pair(BorderStyle::None, COLORREF{0})
                                                                : std::pair(border.style, border.color);
            }
            // One pair for each format, in the same order as the formats; WriteCellFormats relies
            // on the equal index.
            formatParts.emplace_back(fill, borders.Add(sides));
        }

        CXmlPart part(m_package, "xl/styles.xml", ContentType("spreadsheetml.styles+xml"));
        {
            // The schema fixes the order of the children: number formats, fonts, fills, borders,
            // base formats, cell formats, named styles. Moving one of the calls below gives a part
            // that a strict reader rejects.
            auto styleSheet = part.Element("styleSheet");
            styleSheet.Attribute("xmlns", kMainNamespace);
            WriteNumberFormats(part);
            WriteFonts(part);
            WriteFills(part, fills.List());
            WriteBorders(part, borders.List());
            {
                // The one base format. Both the cell formats and the style named Normal point at
                // it with xfId 0.
                auto styleFormats = part.Element("cellStyleXfs");
                styleFormats.Attribute("count", 1);
                part.Element("xf")
                    .Attribute("numFmtId", 0)
                    .Attribute("fontId", 0)
                    .Attribute("fillId", 0)
                    .Attribute("borderId", 0);
            }
            WriteCellFormats(part, formatParts);
            auto cellStyles = part.Element("cellStyles");
            cellStyles.Attribute("count", 1);
            part.Element("cellStyle").Attribute("name", "Normal").Attribute("xfId", 0).Attribute("builtinId", 0);
        }
        part.Close();
    }

    void WriteNumberFormats(CXmlWriter& xml)
    {
        const auto& formats = m_book.GetCustomNumberFormats();
        if (formats.empty())
            return;
        auto list = xml.Element("numFmts");
        list.Attribute("count", formats.size());
        // The ids are written as the book holds them, not renumbered, because the cell formats
        // pass on their numberFormat unchanged and must find the same id here.
        for (const auto& [id, text] : formats)
            xml.Element("numFmt").Attribute("numFmtId", id).Attribute("formatCode", text);
    }

    // The position of a font in this list is its fontId, so each font is written, in the order of
    // the list, with none skipped.
    void WriteFonts(CXmlWriter& xml)
    {
        auto list = xml.Element("fonts");
        list.Attribute("count", m_styles.fonts.size());
        for (const CSheetFont& font : m_styles.fonts)
        {
            auto element = xml.Element("font");
            // These flags are empty elements whose mere presence switches the property on; a font
            // without them is plain.
            if (font.bold)
                xml.Element("b");
            if (font.italic)
                xml.Element("i");
            if (font.strikeOut)
                xml.Element("strike");
            if (font.underline)
                xml.Element("u");
            xml.Element("sz").Attribute("val", font.size, 2);
            xml.Element("color").Attribute("rgb", std::string_view(RGBText(font.color)));
            xml.Element("name").Attribute("val", font.face);
        }
    }

    void WriteFills(CXmlWriter& xml, const std::vector<CFillKey>& fills)
    {
        auto list = xml.Element("fills");
        list.Attribute("count", fills.size());
        for (std::size_t index = 0; index < fills.size(); ++index)
        {
            auto fill = xml.Element("fill");
            // The two reserved fills are written by position, not from their keys. Readers expect
            // none and gray125 in these places whatever the file says.
            if (index < 2)
            {
                xml.Element("patternFill").Attribute("patternType", index == 0 ? "none" : "gray125");
                continue;
            }
            auto pattern = xml.Element("patternFill");
            pattern.Attribute("patternType", "solid");
            // In a solid fill the foreground colour is the one that shows.
            xml.Element("fgColor").Attribute("rgb", std::string_view(RGBText(std::get<1>(fills[index]))));
            xml.Element("bgColor").Attribute("rgb", std::string_view(RGBText(std::get<2>(fills[index]))));
        }
    }

    void WriteBorders(CXmlWriter& xml, const std::vector<CBorderKey>& borders)
    {
        auto list = xml.Element("borders");
        list.Attribute("count", borders.size());
        for (const CBorderKey& sides : borders)
        {
            auto border = xml.Element("border");
            // The schema's order of the sides.
            for (const auto& [name, side] : {std::pair("left", kBorderLeft), std::pair("right", kBorderRight),
                                             std::pair("top", kBorderTop), std::pair("bottom", kBorderBottom)})
            {
                // The element of a side is written even without a line, then left empty. The side
                // constants index the key the same way WriteStyles filled it from the format, so
                // they must lie between 0 and 3.
                auto element = xml.Element(name);
                if (sides[side].first == BorderStyle::None)
                    continue;
                element.Attribute("style", BorderStyleName(sides[side].first));
                xml.Element("color").Attribute("rgb", std::string_view(RGBText(sides[side].second)));
            }
            xml.Element("diagonal");
        }
    }

    // The position in this list is the number that WriteCell puts into the s attribute of a cell.
    // The second argument must hold a pair for each format.
    void WriteCellFormats(CXmlWriter& xml, const std::vector<std::pair<std::size_t, std::size_t>>& parts)
    {
        auto list = xml.Element("cellXfs");
        list.Attribute("count", m_styles.formats.size());
        for (std::size_t index = 0; index < m_styles.formats.size(); ++index)
        {
            const CCellFormat& format = m_styles.formats[index];
            auto xf = xml.Element("xf");
            xf.Attribute("numFmtId", format.numberFormat)
                .Attribute("fontId", format.font)
                .Attribute("fillId", parts[index].first)
                .Attribute("borderId", parts[index].second)
                .Attribute("xfId", 0);
            // True when at least one setting differs from the defaults of the file format.
            // Otherwise the alignment element is left out altogether.
            const bool isAligned = format.horizontal != HorizontalAlignment::General ||
                                   format.vertical != VerticalAlignment::Bottom || format.rotation != 0 || format.wrap;
            if (format.numberFormat != 0)
                xf.Attribute("applyNumberFormat", 1);
            if (isAligned)
            {
                // Attributes of xf are set before its child is opened, since they belong in its
                // start tag. A format that only wraps ends up with applyAlignment on xf and a
                // child holding nothing but wrapText.
                xf.Attribute("applyAlignment", 1);
                auto alignment = xml.Element("alignment");
                if (format.horizontal != HorizontalAlignment::General)
                    alignment.Attribute("horizontal", HorizontalName(format.horizontal));
                if (format.vertical != VerticalAlignment::Bottom)
                    alignment.Attribute("vertical", VerticalName(format.vertical));
                if (format.rotation != 0)
                    alignment.Attribute("textRotation", format.rotation);
                if (format.wrap)
                    alignment.Attribute("wrapText", 1);
            }
        }
    }

    void WriteSheet(const CSheet& sheet, std::size_t number)
    {
        // This full name is also the source of the relationship to the drawing, so WriteDrawing
        // receives it too.
        const std::string name = AsciiFormat("xl/worksheets/sheet%zu.xml", number);
        CXmlPart part(m_package, name, ContentType("spreadsheetml.worksheet+xml"));
        {
            // The children again follow the fixed order of the schema, from the dimension through
            // columns, cells, merges and page settings to the drawing.
            auto worksheet = part.Element("worksheet");
            worksheet.Attribute("xmlns", kMainNamespace).Attribute("xmlns:r", kRelationships);
            const CPrintSetup& setup = sheet.GetPrintSetup();
            // The last row and column of the bounds lie one past the cells, hence the subtraction.
            // Bounds from row 0, column 0 to row 3, column 2 give A1:B3. A last row of 0 means
            // there are no cells, and the subtraction would yield row -1.
            if (const CCellBounds bounds = sheet.GetCellBounds(); bounds.lastRow > 0)
                part.Element("dimension")
                    .Attribute("ref", std::string_view(CellName(bounds.firstRow, bounds.firstColumn) + ":" +
                                                       CellName(bounds.lastRow - 1, bounds.lastColumn - 1)));
            {
                auto views = part.Element("sheetViews");
                auto view = part.Element("sheetView");
                view.Attribute("workbookViewId", 0);
                // Just the first sheet is marked as selected; several marked sheets would open as
                // a group and be edited together.
                if (number == 1)
                    view.Attribute("tabSelected", 1);
                if (setup.zoom != 100)
                    view.Attribute("zoomScale", setup.zoom);
            }
            part.Element("sheetFormatPr").Attribute("defaultRowHeight", 15.0, 2);
            WriteColumns(part, sheet);
            WriteSheetData(part, sheet);
            WriteMerges(part, sheet);
            part.Element("pageMargins")
                .Attribute("left", setup.marginLeft, 4)
                .Attribute("right", setup.marginRight, 4)
                .Attribute("top", setup.marginTop, 4)
                .Attribute("bottom", setup.marginBottom, 4)
                .Attribute("header", setup.headerMargin, 4)
                .Attribute("footer", setup.footerMargin, 4);
            part.Element("pageSetup")
                .Attribute("paperSize", setup.paperSize)
                .Attribute("scale", std::clamp(setup.printZoom, 10, 400))
                .Attribute("orientation", setup.landscape ? "landscape" : "portrait");
            if (!setup.header.empty() || !setup.footer.empty())
            {
                auto headerFooter = part.Element("headerFooter");
                if (!setup.header.empty())
                    part.Element("oddHeader").Text(setup.header);
                if (!setup.footer.empty())
                    part.Element("oddFooter").Text(setup.footer);
            }
            WritePageBreaks(part, sheet);
            // The id comes from WriteDrawing, which opens, fills and closes a part of its own
            // while this sheet is still open. A sheet without pictures gets neither the element
            // nor the drawing part.
            if (!sheet.GetPictures().empty())
                part.Element("drawing").Attribute("r:id", std::string_view(WriteDrawing(sheet, number, name)));
        }
        part.Close();
    }

    void WriteColumns(CXmlWriter& xml, const CSheet& sheet)
    {
        const std::vector<double>& widths = sheet.GetColumnWidths();
        // A cols element needs at least one entry, so it is left out when no column has a width of
        // its own. Zero or less stands for the default width.
        if (std::none_of(widths.begin(), widths.end(), [](double width) { return width > 0; }))
            return;
        auto columns = xml.Element("cols");
        for (std::size_t column = 0; column < widths.size(); ++column)
        {
            // Each column gets an entry of its own, counted from 1, and equal neighbours are not
            // joined. Widths of 0 and 12.5 give one entry, with min and max both 2. The format
            // allows no width above 255.
            if (widths[column] > 0)
                xml.Element("col")
                    .Attribute("min", column + 1)
                    .Attribute("max", column + 1)
                    .Attribute("width", std::min(widths[column], 255.0), 4)
                    .Attribute("customWidth", 1);
        }
    }

    void WriteSheetData(CXmlWriter& xml, const CSheet& sheet)
    {
        auto data = xml.Element("sheetData");
        const auto& rows = sheet.GetRows();
        const auto& heights = sheet.GetRowHeights();
        // Either list may be the longer one. With 2 rows of cells and 5 heights, rows 3 to 5 are
        // still written for their heights.
        const std::size_t rowCount = std::max(rows.size(), heights.size());
        for (std::size_t row = 0; row < rowCount; ++row)
        {
            const double height = row < heights.size() ? heights[row] : 0;
            const bool hasCells = row < rows.size() && !rows[row].empty();
            // Rows with neither a height nor cells are skipped, which is allowed because each row
            // written states its own number.
            if (height <= 0 && !hasCells)
                continue;
            auto element = xml.Element("row");
            element.Attribute("r", row + 1);
            if (height > 0)
                element.Attribute("ht", height, 2).Attribute("customHeight", 1);
            if (hasCells)
            {
                // Cells are written in the order the row holds them, and the format wants them
                // from left to right, so the sheet must keep them sorted by column.
                for (const CSheet::CCell& cell : rows[row])
                    WriteCell(xml, static_cast<int>(row), cell);
            }
        }
    }

    void WriteCell(CXmlWriter& xml, int row, const CSheet::CCell& cell)
    {
        auto element = xml.Element("c");
        element.Attribute("r", std::string_view(CellName(row, static_cast<int>(cell.column))));
        // The cell's format is translated into its place among the collected ones. Place 0 is what
        // a reader assumes without the attribute, so it is left out.
        if (const std::uint32_t format = m_styles.Of(cell.format); format != 0)
            element.Attribute("s", format);
        // The type attribute goes on before the value element is opened. Numbers need none, as a
        // cell without it is read as a number.
        switch (cell.type)
        {
        case CellType::Number:
            xml.Element("v").Text(std::string_view(NumberText(cell.number)));
            break;
        case CellType::String:
            element.Attribute("t", "s");
            // The value is the place in the shared table, not the text itself and not the index in
            // the book.
            xml.Element("v").Text(std::string_view(std::to_string(StringIndex(cell.string))));
            break;
        case CellType::Boolean:
            element.Attribute("t", "b");
            xml.Element("v").Text(std::string_view(cell.boolean ? "1" : "0"));
            break;
        case CellType::Error:
            element.Attribute("t", "e");
            xml.Element("v").Text(std::string_view("#N/A"));
            break;
        // Other types get no value; the cell is still written, so its format is kept.
        default:
            break;
        }
    }

    /// Only strings that a cell still holds go into the file, in the order of their first use.
    std::uint32_t StringIndex(std::uint32_t bookIndex)
    {
        // The numbers are dense and follow first use. Cells holding book strings 7, 3, 7 receive
        // 0, 1, 0, and the list becomes 7, 3.
        const auto [place, isNew] =
            m_mapStringIndexes.emplace(bookIndex, static_cast<std::uint32_t>(m_listStrings.size()));
        if (isNew)
            m_listStrings.push_back(bookIndex);
        // Counts repeats as well, because the table states its total uses apart from its distinct
        // strings; in the example above that is 3 against 2.
        ++m_nStringUses;
        return place->second;
    }

    void WriteMerges(CXmlWriter& xml, const CSheet& sheet)
    {
        if (sheet.GetMerges().empty())
            return;
        auto merges = xml.Element("mergeCells");
        merges.Attribute("count", sheet.GetMerges().size());
        // Unlike the cell bounds, the last row and column here belong to the range, so nothing is
        // subtracted: rows 0 to 1 and columns 0 to 2 give A1:C2.
        for (const CMergedRange& range : sheet.GetMerges())
            xml.Element("mergeCell")
                .Attribute("ref", std::string_view(CellName(range.firstRow, range.firstColumn) + ":" +
                                                   CellName(range.lastRow, range.lastColumn)));
    }

    void WritePageBreaks(CXmlWriter& xml, const CSheet& sheet)
    {
        // A copy, because the breaks must be listed in ascending order and the sheet itself is not
        // to be changed.
        std::vector<int> breaks = sheet.GetPageBreaks();
        if (breaks.empty())
            return;
        std::sort(breaks.begin(), breaks.end());
        auto list = xml.Element("rowBreaks");
        list.Attribute("count", breaks.size()).Attribute("manualBreakCount", breaks.size());
        // A value of 10 puts the break between the tenth and the eleventh row. The max of 16383 is
        // the last column counted from 0, so the break spans the whole sheet.
        for (const int row : breaks)
            xml.Element("brk").Attribute("id", row).Attribute("max", 16383).Attribute("man", 1);
    }

    // Writes the drawing part of one sheet and returns the id of the relationship that leads to
    // it, which the sheet must quote.
    std::string WriteDrawing(const CSheet& sheet, std::size_t number, const std::string& sheetPart)
    {
        const std::string name = AsciiFormat("xl/drawings/drawing%zu.xml", number);
        // The target climbs out of xl/worksheets, the folder of the sheet part, before entering
        // xl/drawings.
        std::string id = m_package.AddRelationship(sheetPart, RelationshipType("drawing"),
                                                   AsciiFormat("../drawings/drawing%zu.xml", number));
        CXmlPart part(m_package, name, ContentType("drawing+xml"));
        {
            auto drawing = part.Element("xdr:wsDr");
            drawing.Attribute("xmlns:xdr", kDrawingNamespace).Attribute("xmlns:a", kMainDrawing);
            // Raised before each use, so the first picture has shape id 2 and the name Picture 1,
            // and the ids stay unique within the drawing.
            int shapeId = 1;
            for (const CPicturePlacement& placement : sheet.GetPictures())
                WritePicture(part, name, placement, ++shapeId);
        }
        part.Close();
        return id;
    }

    void WritePicture(CXmlWriter& xml, const std::string& drawingPart, const CPicturePlacement& placement, int shapeId)
    {
        const std::string media = MediaName(placement.picture);
        // Each placement adds a relationship of its own, even when two of them show the same
        // picture and so lead to the same media part.
        const std::string id = m_package.AddRelationship(drawingPart, RelationshipType("image"), "../media/" + media);
        // Widened before multiplying, since a 32-bit product would overflow from 225,468 pixels
        // on. A width of 100 gives 952500.
        const std::int64_t width = std::int64_t{placement.width} * kEmuPerPixel;
        const std::int64_t height = std::int64_t{placement.height} * kEmuPerPixel;

        // Anchored by one corner cell plus an explicit size, so the picture moves with that cell
        // but is not stretched when rows or columns are resized.
        auto anchor = xml.Element("xdr:oneCellAnchor");
        {
            auto from = xml.Element("xdr:from");
            xml.Element("xdr:col").Text(std::string_view(std::to_string(placement.column)));
            xml.Element("xdr:colOff").Text(std::string_view(std::to_string(placement.offsetX * kEmuPerPixel)));
            xml.Element("xdr:row").Text(std::string_view(std::to_string(placement.row)));
            xml.Element("xdr:rowOff").Text(std::string_view(std::to_string(placement.offsetY * kEmuPerPixel)));
        }
        xml.Element("xdr:ext").Attribute("cx", width).Attribute("cy", height);
        {
            auto picture = xml.Element("xdr:pic");
            {
                auto properties = xml.Element("xdr:nvPicPr");
                xml.Element("xdr:cNvPr")
                    .Attribute("id", shapeId)
                    .Attribute("name", std::string_view(AsciiFormat("Picture %d", shapeId - 1)));
                auto pictureProperties = xml.Element("xdr:cNvPicPr");
                xml.Element("a:picLocks").Attribute("noChangeAspect", 1);
            }
            {
                auto fill = xml.Element("xdr:blipFill");
                xml.Element("a:blip").Attribute("xmlns:r", kRelationships).Attribute("r:embed", std::string_view(id));
                // Stretching over an empty fillRect makes the image cover the entire shape.
                auto stretch = xml.Element("a:stretch");
                xml.Element("a:fillRect");
            }
            // Stays open to the end of the enclosing block. Objects go in reverse order, so the
            // geometry ends first, then the shape, then the picture.
            auto shape = xml.Element("xdr:spPr");
            {
                auto transform = xml.Element("a:xfrm");
                xml.Element("a:off").Attribute("x", 0).Attribute("y", 0);
                // Repeats the size given to the anchor.
                xml.Element("a:ext").Attribute("cx", width).Attribute("cy", height);
            }
            auto geometry = xml.Element("a:prstGeom");
            geometry.Attribute("prst", "rect");
            xml.Element("a:avLst");
        }
        // Empty, but the schema requires it as the last child of an anchor.
        xml.Element("xdr:clientData");
    }

    /// Each picture of the book goes into the package once, however often it is placed.
    std::string MediaName(int picture)
    {
        const CBookPicture& bytes = m_book.GetPictures().at(static_cast<std::size_t>(picture));
        std::string name = AsciiFormat("image%d.%s", picture + 1, bytes.isJPEG ? "jpeg" : "png");
        // The insertion succeeds only the first time a picture is met, and only then are its bytes
        // stored. Later placements just get the name, which depends on nothing but the number and
        // type: picture 0 is image1.png or image1.jpeg.
        if (m_setMedia.insert(picture).second)
            m_package.AddPart("xl/media/" + name, bytes.isJPEG ? "image/jpeg" : "image/png", bytes.bytes);
        return name;
    }

    void WriteSharedStrings()
    {
        CXmlPart part(m_package, "xl/sharedStrings.xml", ContentType("spreadsheetml.sharedStrings+xml"));
        {
            auto table = part.Element("sst");
            table.Attribute("xmlns", kMainNamespace)
                .Attribute("count", m_nStringUses)
                .Attribute("uniqueCount", m_listStrings.size());
            // Cells refer to strings by position, so the entries must come out in exactly the
            // order in which StringIndex numbered them.
            for (const std::uint32_t index : m_listStrings)
            {
                const CString text = EscapeSpreadsheetText(m_book.GetString(index));
                auto item = part.Element("si");
                auto element = part.Element("t");
                // Blanks at either end are lost unless the text says to keep them.
                if (!text.empty() && (IsSpace(text.front()) || IsSpace(text.back())))
                    element.Attribute("xml:space", "preserve");
                element.Text(CStringView(text));
            }
        }
        part.Close();
    }

    const CBook& m_book;
    CPackageWriter m_package;
    CStoredStyles m_styles;
    // Indexes into the strings of the book; the position of each is its number in the shared
    // table.
    std::vector<std::uint32_t> m_listStrings;
    // The way back, from the index in the book to the position in the list above. Both grow
    // together in StringIndex.
    std::unordered_map<std::uint32_t, std::uint32_t> m_mapStringIndexes;
    std::size_t m_nStringUses = 0;
    // Numbers of the pictures whose bytes are already in the package, kept across sheets so that a
    // picture used on two of them is stored once.
    std::set<int> m_setMedia;
};
} // namespace

// Each call builds a fresh writer, so string numbers and stored pictures never carry over from one
// file to the next.
void WriteXlsxBook(const CBook& book, CStringView path)
{
    CXlsxWriter(book, path).Write();
}
