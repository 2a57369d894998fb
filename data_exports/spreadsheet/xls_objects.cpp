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

double ToMillimetres(std::int64_t scm)
{
    return static_cast<double>(static_cast<float>(scm) / 1000.0F);
}

int WidthClass(int scm)
{
    return FrameWidthToClass(static_cast<double>(scm) / 1000.0);
}

CString LineKindName(int lineType)
{
    switch (lineType)
    {
    case LineType::Header:
        return u"Header";
    case LineType::Body:
        return u"Body";
    case LineType::Footer:
        return u"Footer";
    case LineType::GroupHeader:
        return u"GroupHeader";
    case LineType::GroupFooter:
        return u"GroupFooter";
    case LineType::None:
        return u"None";
    default:
        return u"?";
    }
}

/// The frame sides of a cell or a text, in the order of the records: left, top, right, bottom.
void ReadSides(const CPropertyNode& section, CXLSFrameSide (&sides)[4])
{
    struct CSideKeys
    {
        LPCWSTR width, type, color;
    };
    static constexpr CSideKeys kKeys[] = {
        {u"Frame/Left/Width.SCM", u"Frame/Left/Type", u"Frame/Left/Color"},
        {u"Frame/Top/Width.SCM", u"Frame/Top/Type", u"Frame/Top/Color"},
        {u"Frame/Right/Width.SCM", u"Frame/Right/Type", u"Frame/Right/Color"},
        {u"Frame/Bottom/Width.SCM", u"Frame/Bottom/Type", u"Frame/Bottom/Color"},
    };
    for (int side = 0; side < 4; ++side)
    {
        sides[side].width = section.GetInt(kKeys[side].width, -1);
        if (!sides[side].Exists())
            continue;
        sides[side].type = section.GetInt(kKeys[side].type);
        sides[side].color = section.GetColor(kKeys[side].color);
    }
}

bool AnySide(const CXLSFrameSide (&sides)[4])
{
    return std::any_of(std::begin(sides), std::end(sides), [](const CXLSFrameSide& side) { return side.Exists(); });
}

void CopySides(const CXLSFrameSide (&sides)[4], RectRecord& frame)
{
    for (int side = 0; side < 4; ++side)
    {
        if (!sides[side].Exists())
            continue;
        frame.sideLineType[side] = sides[side].type;
        frame.sideWidth[side] = WidthClass(sides[side].width);
        frame.sideColor[side] = static_cast<std::int32_t>(sides[side].color);
    }
}

void Fill(RectRecord& frame, COLORREF color)
{
    frame.fillType = kSolidFill;
    frame.fillColor = frame.secondFillColor = static_cast<std::int32_t>(color);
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

CXLSRvObject::CXLSRvObject(CExportTypeXLS& owner, const CPropertyNode& node, IStream* picture, CString pictureFile)
    : CRvObject(owner, node, picture, std::move(pictureFile)), m_xls(owner)
{
}

void CXLSRvObject::Write(CString& result)
{
    result.clear();
    WriteItems();
}

static std::array<double*, 4> CornersOf(TextItem& item)
{
    return {&item.left, &item.top, &item.right, &item.bottom};
}

static std::array<double*, 4> CornersOf(RectRecord& item)
{
    return {&item.left, &item.top, &item.right, &item.bottom};
}

static std::array<double*, 4> CornersOf(LineRecord& item)
{
    return {&item.x0, &item.y0, &item.x1, &item.y1};
}

/// The item's corners in mm, from a rectangle in 1/1000 mm.
template <class Item>
static void SetCorners(Item& item, const CRect& rect)
{
    const auto [left, top, right, bottom] = CornersOf(item);
    *left = ToMillimetres(rect.left);
    *top = ToMillimetres(rect.top);
    *right = ToMillimetres(rect.right);
    *bottom = ToMillimetres(rect.bottom);
}

template <class Item>
void CXLSRvObject::Place(Item item)
{
    const auto [left, top, right, bottom] = CornersOf(item);
    if (m_xls.GetCurrentPageNumber() > 1 && m_xls.IsAllPagesOneSheet() && (*bottom > 0 || *top > 0))
    {
        *top += m_xls.GetPageOffsetY();
        *bottom += m_xls.GetPageOffsetY();
    }
    item.page = m_xls.GetCurrentPageNumber();
    CXLSDocument& document = m_xls.GetDocument();
    document.AddColumnEdge(*left);
    document.AddColumnEdge(*right);
    document.AddRowEdge(*top);
    document.AddRowEdge(*bottom);
    document.QueueItem(std::move(item));
}

void CXLSRvObject::Place(RectRecord frame)
{
    Place<RectRecord>(frame);
}

RectRecord CXLSRvObject::MakeFrame(const CRect& rect) const
{
    RectRecord frame;
    InitRectRecord(frame);
    SetCorners(frame, rect);
    return frame;
}

CXLSRvDrawing::CXLSRvDrawing(CExportTypeXLS& owner, const CPropertyNode& node, IStream* picture, CString pictureFile,
                             bool inCell, bool byPictureRect)
    : CXLSRvObject(owner, node, picture, std::move(pictureFile))
{
    m_nPicturePlacement = byPictureRect ? 1 : 0;
    m_rect = GetRect(RvSection::TypeDependent, u"Rect.SCM", m_rect);
    if (!inCell)
        WriteItems();
}

CXLSRvLine::CXLSRvLine(CExportTypeXLS& owner, const CPropertyNode& node, bool inCell) : CXLSRvObject(owner, node)
{
    if (!inCell)
        WriteItems();
}

void CXLSRvLine::WriteItems()
{
    if (HasPicture())
        return AddPicture();
    const int width = GetInt(RvSection::TypeDependent, u"Width.SCM", 1);
    CPoint start = GetPoint(RvSection::TypeDependent, u"Start.SCM");
    CPoint end = GetPoint(RvSection::TypeDependent, u"End.SCM");
    // A border has no direction.
    if (end.x < start.x || end.y < start.y)
        std::swap(start, end);

    LineRecord line;
    InitLineRecord(line);
    SetCorners(line, {start.x, start.y, end.x, end.y});
    line.lineType = start.y == end.y   ? LineOrientation::Horizontal
                    : start.x == end.x ? LineOrientation::Vertical
                                       : LineOrientation::Other;
    line.color = static_cast<std::int32_t>(m_colorFG);
    line.width = WidthClass(width);
    Place(line);
}

CXLSRvRectangle::CXLSRvRectangle(CExportTypeXLS& owner, const CPropertyNode& node, bool inCell)
    : CXLSRvObject(owner, node)
{
    m_bFrame = GetBool(RvSection::TypeDependent, u"bFrame");
    m_bFill = GetBool(RvSection::TypeDependent, u"bFill");
    m_colorFrame = m_colorFG;
    if (!inCell)
        WriteItems();
}

void CXLSRvRectangle::WriteItems()
{
    if (HasPicture())
        return AddPicture();
    const int width = GetInt(RvSection::TypeDependent, u"Width.SCM");
    RectRecord frame = MakeFrame(m_rect);
    if (m_bFrame)
    {
        for (int side = 0; side < 4; ++side)
        {
            frame.sideLineType[side] = 0;
            frame.sideColor[side] = static_cast<std::int32_t>(m_colorFrame);
            frame.sideWidth[side] = WidthClass(width);
        }
    }
    if (m_bFill)
        Fill(frame, m_colorBG);
    Place(frame);
}

CXLSRvRTFPlainText::CXLSRvRTFPlainText(CExportTypeXLS& owner, const CPropertyNode& node, bool inCell)
    : CXLSRvObject(owner, node)
{
    if (!inCell)
        WriteItems();
}

void CXLSRvRTFPlainText::WriteItems()
{
    CString text = GetString(RvSection::TypeDependent, u"Text");
    ReplaceCodes(text, m_xls.GetLineBreakCode(), m_xls.GetTabCode(), false);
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
    item.fontSize = kPlainTextSize;
    item.wrap = 1;
    item.numberFormat = CStringView(u"RV_TEXT");
    item.horizontalAlignment = TextAlignment::Left;
    item.value = CStringView(text);
    if (m_xls.IsOnlyTableData())
    {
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
    ReadSides(GetSection(RvSection::TypeDependent), m_sides);
    // Only the lists named "Paragraph" hold text; frames and pictures are lists too.
    GetSection(RvSection::TypeDependent)
        .EnumChildren(u"Paragraph", [this](const CPropertyNode& paragraph) { CreateParagraph(paragraph); });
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
    if (m_bFill || AnySide(m_sides))
    {
        RectRecord frame = MakeFrame(m_rect);
        if (m_bFill)
            Fill(frame, m_colorBG);
        CopySides(m_sides, frame);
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

CString CXLSRvTextParagraph::GetNumberFormat(int type, CString& value) const
{
    const CString& conversion = m_xls.GetConvertNumericText();
    const auto typeMarker = [type]() -> CString
    {
        if (type == ValueType::Date || type == ValueType::DateTime)
            return u"RV_DATE";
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
    if (format.empty() && conversion == u"1")
        format = GetString(RvSection::Object, u"XLS/Format");
    if (format.empty())
    {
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
    if (!GetFont(RvSection::Object, u"Font", font, isDefault) || isDefault)
        font = m_xls.GetDefaultFont();
    double size = font.size;
    const int scaling = m_xls.GetFontScaling();
    if (size > 1 && scaling < 100)
        size = std::trunc(scaling * size / 100);
    item.fontSize = size;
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
    item.numberFormat = CStringView(GetNumberFormat(type, text));

    CRect rect = GetRect(RvSection::Object, u"Rect.SCM");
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
    item.horizontalAlignment = justified        ? TextAlignment::Justified
                               : alignment == 0 ? TextAlignment::Left
                               : alignment == 6 ? TextAlignment::Centre
                                                : TextAlignment::Right;

    const bool breaksAsBlanks = m_xls.IsOnlyTableData() && m_xls.IsIgnoreLineWrap();
    const int breaks = ReplaceCodes(text, m_xls.GetLineBreakCode(), m_xls.GetTabCode(), breaksAsBlanks);
    if (breaksAsBlanks)
        item.wrap = 0;
    else if (m_xls.IsOnlyTableData())
        item.wrap = breaks > 0 ? 1 : 0;

    if (text.empty())
        return QueueEmpty();
    item.value = CStringView(text);
    Place(std::move(item));
}

CXLSRvTableCell::CXLSRvTableCell(CXLSRvTableLine& line, const CPropertyNode& node, int column)
    : CXLSRvObject(line.m_xls, node), m_line(line), m_nColumn(column)
{
    m_sKindName = u"TableCell";
    m_bFill = false;
    const CPropertyNode& standard = GetSection(RvSection::Standard);
    if (!standard.Exists())
    {
        m_rect = {};
        return;
    }
    const int alignment = standard.GetInt(u"Alignment.Vertical");
    m_rect = standard.GetRect(u"Rect.SCM");
    m_pContent = m_xls.CreateRvObject(node, {true, alignment, m_rect.top, m_rect.bottom});
    // A data-only sheet shows no frames.
    if (m_xls.IsOnlyTableData())
        return;
    ReadSides(standard, m_sides);
    m_bFill = GetBool(RvSection::TypeDependent, u"PatternBG");
}

void CXLSRvTableCell::WriteItems()
{
    m_xls.SetDataOnlyColumn(m_nColumn);
    // A cell of a striped line that has no fill of its own shows the stripe.
    const bool isStriped = !m_bFill && m_line.m_bFill;
    if (!m_xls.IsOnlyTableData() && (m_bFill || isStriped || AnySide(m_sides)))
    {
        RectRecord frame = MakeFrame(m_rect);
        if (m_bFill || isStriped)
            Fill(frame, m_bFill ? m_colorBG : m_line.m_colorBG);
        CopySides(m_sides, frame);
        Place(frame);
    }
    if (m_pContent)
    {
        CString ignored;
        m_pContent->Write(ignored);
    }
}

CXLSRvTableLine::CXLSRvTableLine(CXLSRvTable& table, const CPropertyNode& node, int row)
    : CXLSRvObject(table.m_xls, node), m_nRow(row)
{
    m_sKindName = LineKindName(GetInt(RvSection::Object, u"InternalType/LineType", LineType::None));
    m_rect = GetRect(RvSection::Object, u"Rect.SCM");
    m_colorFrame = table.m_colorFrame;
    m_colorBG = table.m_colorBG;
    m_bFill = GetBool(RvSection::Object, u"Striped");
    m_colorBG = GetColor(RvSection::Object, u"StripeColor", table.m_colorBG);
    GetSection(RvSection::Object).EnumChildren(u"Cell", [this](const CPropertyNode& cell) { CreateCell(cell); });
}

void CXLSRvTableLine::CreateCell(const CPropertyNode& node)
{
    const bool visible = node.GetBool(u"Visible", true);
    const int width = node.GetInt(u"Width");
    if (width <= 0 && (!visible || m_xls.IsOnlyTableData()))
        return;
    if (visible)
        m_listCells.push_back(std::make_unique<CXLSRvTableCell>(*this, node, m_nCellCount));
    // An invisible cell with a width still takes up its column.
    ++m_nCellCount;
}

void CXLSRvTableLine::WriteItems()
{
    if (HasPicture())
        return AddPicture();
    m_xls.SetDataOnlyRow(m_nRow);
    for (const auto& cell : m_listCells)
    {
        CString ignored;
        cell->Write(ignored);
    }
}

CXLSRvTable::CXLSRvTable(CExportTypeXLS& owner, const CPropertyNode& node) : CXLSRvObject(owner, node)
{
    m_colorFrame = m_colorFG;
    m_sKindName = u"Table";
    m_bFill = GetBool(RvSection::TypeDependent, u"bFill");
    GetSection(RvSection::TypeDependent).EnumChildren(u"Line", [this](const CPropertyNode& line) { CreateLine(line); });
    WriteItems();
}

bool CXLSRvTable::KeepsLine(const CString& kind)
{
    const CRvExportOptions& options = m_xls.Options();
    CHeaderFooterMarks& marks = m_xls.GetHeaderFooterMarks();
    const bool isHeader = kind == u"Header", isFooter = kind == u"Footer";
    if (options.IsExactly(Key::XLSIgnoreGroupLines, u"1") && (kind == u"GroupHeader" || kind == u"GroupFooter"))
        return false;
    if (!isHeader && !isFooter)
    {
        marks.headerClosed = marks.headerClosed || marks.headerTaken;
        marks.footerClosed = marks.footerClosed || marks.footerTaken;
        return true;
    }
    const CString mode = options.GetOption(Key::XLSIgnoreHeaderFooterLines);
    if (mode == u"1")
        return false;
    if (mode != u"2")
        return true;
    bool& closed = isHeader ? marks.headerClosed : marks.footerClosed;
    bool& taken = isHeader ? marks.headerTaken : marks.footerTaken;
    if (closed)
        return false;
    taken = true;
    return true;
}

void CXLSRvTable::CreateLine(const CPropertyNode& node)
{
    auto line = std::make_unique<CXLSRvTableLine>(*this, node, m_xls.GetDataOnlyRow());
    if (m_xls.IsOnlyTableData())
    {
        if (!KeepsLine(line->GetKindName()))
            return;
        m_xls.SetDataOnlyRow(m_xls.GetDataOnlyRow() + 1);
    }
    m_listLines.push_back(std::move(line));
}

void CXLSRvTable::WriteItems()
{
    if (HasPicture())
        return AddPicture();
    if (m_bFill)
    {
        RectRecord frame = MakeFrame(GetRect(RvSection::Standard, u"Rect.SCM"));
        Fill(frame, m_colorBG);
        Place(frame);
    }
    for (const auto& line : m_listLines)
    {
        CString ignored;
        line->Write(ignored);
    }
    m_xls.SetDataOnlyRow(m_xls.GetDataOnlyRow() + 1);
}
