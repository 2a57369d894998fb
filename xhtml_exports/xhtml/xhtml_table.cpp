/*
 * Turns a table object into nested HTML tables: an outer one positioned on the page, with a row
 * for each line, and an ordinary line as a table of its own inside that row. ReadLines has to run
 * before Write; it walks the children in order, creates the lines and lets ordinary lines read
 * their cells. Crosstab lines work differently: the begin line opens an inner table, the following
 * lines add bare rows to it, and the end line closes it. Cells write their content through another
 * object wrapper and register its CSS classes, swapping names in the markup when the exporter
 * already has an equal rule.
 */
#include "xhtml_exports/xhtml/xhtml_table.h"

#include "platform/format.h"
#include "platform/text.h"
#include "xhtml_exports/xhtml/xhtml_exporter.h"

#include <climits>

namespace
{
/// Lines, cells and crosstab columns are measured at the resolution of the screen.
constexpr int kScreenResolution = 96;

// The numbers are those of the frames option and must not be renumbered; the table constructor
// treats a value outside 0 to 2 as kCellFrames.
enum FramesMode
{
    kNoFrames = 0,
    kTableFrame = 1,
    kLineFrames = 2,
    kCellFrames = 3
};

// Rules need the selector with its dot, class attributes the bare name.
CString WithoutDot(CStringView selector)
{
    return CString(selector.starts_with(u'.') ? selector.substr(1) : selector);
}
} // namespace

// --- Cells ---

CXHTMLRvTableCell::CXHTMLRvTableCell(CXHTMLRvTableLine& line, CExportTypeXHTML& exporter, const CPropertyNode& node)
    : CXHTMLRvObject(exporter, node), m_line(line)
{
    // The stored rectangle excludes the spacing, which is added back on all sides: left 10000 and
    // right 40000 with spacings of 1000 and 2000 become 9000 and 42000. The style writes the
    // spacing as padding under border-box sizing, so the width has to include it.
    CRect box = GetRect(Section::Standard, u"Rect.SCM");
    const CRect spacing = GetRect(Section::Standard, u"Spacing.SCM");
    box = {box.left - spacing.left, box.top - spacing.top, box.right + spacing.right, box.bottom + spacing.bottom};
    SetBox(box, kScreenResolution);
    m_crFrame = line.GetFrameColor();
    m_bFill = GetInt(Section::TypeDependent, u"PatternBG") != 0;
    m_nRotation = GetInt(Section::TypeDependent, u"Rotation.Degrees");
    m_nFixedHeight = GetInt(Section::TypeDependent, u"FixedHeight.SCM");
    ReadFrameSides(Section::Standard, kScreenResolution);

    m_sUrl = GetString(Section::Standard, u"Link/URL");
    if (Contains(m_sUrl, u"file://\""))
    {
        // A file address that the engine wrote in quotes: the address is what the quotes hold.
        const std::size_t quote = m_sUrl.find(u'"', 8);
        // The search starts at 8, just past the opening quote, and so finds the closing one. The
        // opening quote is still in the kept part and is erased next. Without a closing quote the
        // address becomes empty and the cell has no link.
        m_sUrl = quote == CString::npos ? CString() : m_sUrl.substr(0, quote);
        std::erase(m_sUrl, u'"');
    }
    m_nSpanH = GetInt(Section::Object, u"Span.Horizontal", 1);
    m_nSpanV = GetInt(Section::Object, u"Span.Vertical", 1);
    m_bVisible = GetBool(Section::Object, u"Visible", true);
    // Made from the cell's own node. The pointer may be null, and the methods below test it before
    // use.
    m_pContent = exporter.CreateRvObject(node);
}

// Charts and gauges are centred in the cell whatever alignment the cell itself asks for.
int CXHTMLRvTableCell::GetContentAlignment() const
{
    constexpr int kMiddle = 6;
    return m_pContent && m_pContent->IsPictureRect() ? kMiddle : GetOwnAlignment();
}

// Text turned by 180 degrees has its top at the bottom, so those two alignments change places;
// other alignments and other angles pass unchanged.
int CXHTMLRvTableCell::GetOwnAlignment() const
{
    constexpr int kTop = 0, kBottom = 8;
    const int alignment = GetInt(Section::Standard, u"Alignment.Vertical");
    if (m_nRotation == 180 && (alignment == kTop || alignment == kBottom))
        return alignment == kTop ? kBottom : kTop;
    return alignment;
}

// A span of 1 or less writes no attribute. The leading blank in each string separates it from
// whatever stands before it in the tag.
CString CXHTMLRvTableCell::WriteSpans(bool trailingBlank) const
{
    CString spans;
    if (m_nSpanH > 1)
        spans += Format(u" colspan=\"%d\" ", m_nSpanH);
    if (m_nSpanV > 1)
        spans += Format(trailingBlank ? u" rowspan=\"%d\" " : u" rowspan=\"%d\"", m_nSpanV);
    return spans;
}

// Returns the block without its closing brace, which Write adds when it registers the class.
CString CXHTMLRvTableCell::GetStyle() const
{
    CString style = u"{";
    if (m_pContent)
        style = Format(u"{padding:%.1fmm %.1fmm %.1fmm %.1fmm;box-sizing: border-box;%s", ToMillimetres(m_nSpacingTop),
                       ToMillimetres(m_nSpacingRight), ToMillimetres(m_nSpacingBottom), ToMillimetres(m_nSpacingLeft),
                       CssVerticalAlignment(GetContentAlignment()));
    // Three cases in order of precedence. A quarter turn takes the frame off the height: 20 mm
    // with sides of 2 and 3 pixels gives 20 - 5 / 2.5 = 18.0mm. Next, a cell that matches the
    // line's common height in whole tenths takes that height: 5.04 and 5.08 both count as 50, so
    // the cell is written as 5.1mm like its neighbours instead of 5.0mm. Otherwise the box's own
    // height is used, unless a fixed height follows below.
    if (m_nRotation % 180 != 0)
        style += Format(u"height:%.1fmm;",
                        GetHeightMM() - static_cast<double>(m_frameBottom.width + m_frameTop.width) / 2.5);
    else if (const float identical = m_line.GetIdenticalHeight();
             TakesIdenticalHeight() && identical > 0 &&
             static_cast<std::int64_t>(GetHeightMM() * 10) == static_cast<std::int64_t>(identical * 10))
        style += Format(u"height:%.1fmm;", static_cast<double>(identical));
    else if (m_nFixedHeight <= 0)
        // Without a height of its own the row shrinks to its text and the table loses its shape.
        style += Format(u"height:%.1fmm;", GetHeightMM());
    if (m_bFill)
        style += Format(u"background-color:%s;", CssColor(m_crBackground));
    // Stands after the heights above because in CSS the later declaration wins, so a rotated cell
    // with a fixed height ends up with this one.
    if (m_nFixedHeight > 0)
        style += Format(u"height:%.1fmm;", GetHeightMM());
    // One pixel is added to each width, so a present side that rounds to 0 pixels still shows as
    // 1px.
    if (m_line.GetTable().GetFramesMode() == kCellFrames)
        style += FrameSideDeclarations(
            [](CStringView name, const CSide& side)
            { return Format(u"border-%s:%dpx solid %s;", name, side.width + 1, CssColor(side.color)); });
    // A cell that spans columns gets no width of its own and takes the sum of the columns it
    // covers.
    if (m_nSpanH == 1)
        style += Format(u"width:%.1fmm;max-width:%.1fmm;", GetWidthMM(), GetWidthMM());
    return style;
}

// Has to run before the content is written, because the content is created without knowing its
// line's link numbers.
void CXHTMLRvTableCell::HandOnToContent(CXHTMLRvObject& content) const
{
    content.m_nTocSource = m_line.m_nTocSource;
    content.m_nTocDestination = m_line.m_nTocDestination;
    content.m_nIdxSource = m_line.m_nIdxSource;
    content.m_nIdxDestination = m_line.m_nIdxDestination;
    content.m_nRotation = m_nRotation;
}

// Registers the content's further rules and corrects the markup in place. If AddCssClass returns a
// name, an existing class serves instead, and the markup must be switched to it or it would refer
// to a class without a rule. Rules with other selectors are added as they are.
void CXHTMLRvTableCell::RegisterRules(const CXHTMLRvObject& object, CString& markup, bool floatLeft) const
{
    for (const auto& [selector, rule] : object.GetCssRules())
    {
        CString block = rule;
        // The declaration goes in just before the closing brace: {color:red;} becomes
        // {color:red;float:left;}. This relies on the last declaration ending with a semicolon.
        if (floatLeft && block.ends_with(u'}'))
            block.insert(block.size() - 1, u"float:left;");
        if (selector.starts_with(u'.'))
        {
            if (const std::optional<CString> reused = m_exporter.AddCssClass(selector, block, false))
                markup = ReplaceClassName(markup, WithoutDot(selector), WithoutDot(*reused));
        }
        else
            m_exporter.AddCssRule(selector, block, false);
    }
}

// The order is fixed: hand on the line's data, write, then register, since the rules are collected
// after WriteInCell and may still rename classes in the markup.
CString CXHTMLRvTableCell::WriteContent(bool floatLeft)
{
    if (!m_pContent)
        return {};
    HandOnToContent(*m_pContent);
    CString markup = m_pContent->WriteInCell();
    RegisterRules(*m_pContent, markup, floatLeft);
    return markup;
}

CString CXHTMLRvTableCell::OpenUrlLink() const
{
    return m_sUrl.empty() ? CString()
                          : Format(u"<a href=\"%s\" target=\"_blank\">", CExportTypeXHTML::EscapeAttribute(m_sUrl));
}

// The closing tag depends on the same string as the opening one, so the two always come in pairs.
CString CXHTMLRvTableCell::WriteInside()
{
    const CString link = OpenUrlLink();
    return Concat({link, WriteContent(), link.empty() ? u"" : u"</a>"});
}

CString CXHTMLRvTableCell::Write()
{
    // An invisible cell still takes its place, with its spans, so that the cells after it stay in
    // their columns. It takes no class name.
    if (!m_bVisible)
        return Concat({u"<td", WriteSpans(false), u"></td>"});
    const CString className = m_exporter.GetIdGenerator().NextClassName();
    const CString style = GetStyle();
    CString markup = Concat({u"<td class=\"", WithoutDot(className), u"\"", WriteSpans(true), u">"});
    markup += WriteInside();
    markup += u"</td>";
    // The name was needed for the markup before it was known whether an equal rule exists, so a
    // reused class is put in afterwards.
    if (style.size() > 1)
        if (const std::optional<CString> reused = m_exporter.AddCssClass(className, style + u"}", false))
            markup = ReplaceClassName(markup, WithoutDot(className), WithoutDot(*reused));
    return markup;
}

// --- Lines ---

CXHTMLRvTableLine::CXHTMLRvTableLine(CXHTMLRvTable& table, CExportTypeXHTML& exporter, const CPropertyNode& node)
    : CXHTMLRvObject(exporter, node), m_table(table), m_bCrosstabRow(table.IsInCrosstab())
{
    // Replaces the pixel rectangle with the line's own at 96 pixels per inch: 25400 becomes 96.
    // The table's Write uses it to find gaps between lines.
    const CRect rect = GetRect(Section::Object, u"Rect.SCM");
    m_nLeft = ToPixels(rect.left, kScreenResolution);
    m_nTop = ToPixels(rect.top, kScreenResolution);
    m_nRight = ToPixels(rect.right, kScreenResolution);
    m_nBottom = ToPixels(rect.bottom, kScreenResolution);
    const CRect padding = GetRect(Section::Object, u"Spacing.SCM");
    // Whole millimetres, rounded down: 1999 gives 1, and a padding below 1000 gives 0 and
    // therefore no extra row or cell.
    m_nPadLeft = padding.left / 1000;
    m_nPadTop = padding.top / 1000;
    m_nPadRight = padding.right / 1000;
    m_nPadBottom = padding.bottom / 1000;
    m_fIdenticalHeight = static_cast<float>(GetInt(Section::Object, u"IdenticalLineHeight.SCM")) / 1000.0f;

    // Only a starting value: SummariseFrames replaces it as soon as a cell has a side.
    m_crFrame = table.GetFrameColor();
    m_bFill = GetBool(Section::Object, u"Striped");
    m_crBackground = GetColor(Section::Object, u"StripeColor", table.GetBackground());
    // Here -1 stands for no link. HandOnToContent passes the source and destination numbers to the
    // content of each cell.
    m_nTocSource = GetInt(Section::Object, u"Link.TOC.Source", -1);
    m_nTocDestination = GetInt(Section::Object, u"Link.TOC.Destination", -1);
    m_nTocPage = GetInt(Section::Object, u"Link.TOC.Page", -1);
    m_nIdxSource = GetInt(Section::Object, u"Link.IDX.Source", -1);
    m_nIdxDestination = GetInt(Section::Object, u"Link.IDX.Destination", -1);
    m_nIdxPage = GetInt(Section::Object, u"Link.IDX.Page", -1);
}

// Called by AddLine once the line is complete. The begin and end lines of a crosstab are stored
// without this call and therefore have no cells.
void CXHTMLRvTableLine::ReadCells()
{
    GetSection(Section::Object)
        .EnumChildren(u"Cell",
                      [this](const CPropertyNode& cell)
                      {
                          const bool visible = cell.GetBool(u"Visible", true);
                          // The fallback is -1, not the 1 used by the cell's constructor, so that
                          // a missing span can be told apart. An invisible cell with no spans, row
                          // or column gives -1, -1 and INT_MAX and is left out; one with a span of
                          // 2 is kept and written as an empty cell.
                          const int spanH = cell.GetInt(u"Span.Horizontal", -1);
                          const int spanV = cell.GetInt(u"Span.Vertical", -1);
                          const int row = cell.GetInt(u"Row", INT_MAX), column = cell.GetInt(u"Col", INT_MAX);
                          // A cell that a spanning cell covers is not written at all.
                          const bool covered = !visible && spanH <= 0 && spanV <= 0 && (spanH < 0 || spanV < 0) &&
                                               (row >= 0 || column >= 0);
                          if (!covered)
                              if (std::unique_ptr<CXHTMLRvTableCell> created = CreateCell(cell))
                                  m_listCells.push_back(std::move(created));
                      });
    SummariseFrames();
}

std::unique_ptr<CXHTMLRvTableCell> CXHTMLRvTableLine::CreateCell(const CPropertyNode& node)
{
    return std::make_unique<CXHTMLRvTableCell>(*this, m_exporter, node);
}

// Collects which sides occur in the line and the widest of each, for the table to decide on
// frames. Without cells the flags and the table's colour stay as they are.
void CXHTMLRvTableLine::SummariseFrames()
{
    bool colourTaken = false;
    for (const auto& cell : m_listCells)
    {
        m_bHasTop |= cell->GetTop().present;
        m_bHasBottom |= cell->GetBottom().present;
        m_bHasLeft |= cell->GetLeft().present;
        m_bHasRight |= cell->GetRight().present;
        m_nMaxFrameTop = std::max(m_nMaxFrameTop, cell->GetTop().width);
        m_nMaxFrameLeft = std::max(m_nMaxFrameLeft, cell->GetLeft().width);
        m_nMaxFrameRight = std::max(m_nMaxFrameRight, cell->GetRight().width);
        m_nMaxFrameBottom = std::max(m_nMaxFrameBottom, cell->GetBottom().width);
        // Until a colour is taken no earlier cell had a side, so the flags describe exactly this
        // cell. Its colour is picked in the order top, bottom, left, right.
        if (!colourTaken && (m_bHasTop || m_bHasBottom || m_bHasLeft || m_bHasRight))
        {
            colourTaken = true;
            m_crFrame = m_bHasTop      ? cell->GetTop().color
                        : m_bHasBottom ? cell->GetBottom().color
                        : m_bHasLeft   ? cell->GetLeft().color
                                       : cell->GetRight().color;
        }
    }
}

CString CXHTMLRvTableLine::WriteLeadingCells() const
{
    return m_nPadLeft > 0 ? Format(u"<td style=\"width:%dmm;\"></td>", m_nPadLeft) : CString();
}

CString CXHTMLRvTableLine::Write()
{
    CString markup;
    // A crosstab row goes into the inner table that the begin line has opened, so it writes
    // neither a table of its own nor the matching end tag below.
    if (!m_bCrosstabRow)
    {
        CString style = u"{";
        // At least 1, so that a frame is visible even if all sides round to 0 pixels.
        const std::int64_t borderWidth =
            std::max({m_nMaxFrameTop, m_nMaxFrameLeft, m_nMaxFrameRight, m_nMaxFrameBottom, std::int64_t{1}});
        const CString className = m_exporter.GetIdGenerator().NextClassName();
        markup = u"<table cellpadding=\"0\" cellspacing=\"0\" ";
        if (m_exporter.ForcesFullWidthTableLines() || m_table.IsPercentaged())
            style += u"width:100%;";
        if (m_bFrame)
            style += Format(u"border:%dpx solid %s;", borderWidth, CssColor(m_crFrame));
        if (m_bFill)
            style += Format(u"background-color:%s;", CssColor(m_crBackground));
        if (style.size() > 1)
        {
            markup += Concat({u"class=\"", WithoutDot(className), u"\">"});
            if (const std::optional<CString> reused = m_exporter.AddCssClass(className, style + u"}", false))
                markup = ReplaceClassName(markup, WithoutDot(className), WithoutDot(*reused));
        }
        else
            markup += u">";
    }
    if (m_nPadTop > 0)
        markup += Format(u"<tr style=\"height:%dmm;\"><td></td></tr>", m_nPadTop);
    markup += u"<tr>" + WriteLeadingCells();
    for (const auto& cell : m_listCells)
        markup += cell->Write();
    if (m_nPadRight > 0)
        markup += Format(u"<td style=\"width:%dmm;\"></td>", m_nPadRight);
    markup += u"</tr>";
    if (m_nPadBottom > 0)
        markup += Format(u"<tr style=\"height:%dmm;\"><td></td></tr>", m_nPadBottom);
    if (!m_bCrosstabRow)
        markup += u"</table>";
    return markup;
}

// --- Crosstabs ---

CXHTMLRvCrossTabColumn::CXHTMLRvCrossTabColumn(CExportTypeXHTML& exporter, const CPropertyNode& node)
    : CXHTMLRvObject(exporter, node)
{
    // With the left edge at 0 the rectangle's width is the column's width.
    m_nLeft = 0;
    m_nRight = ToPixels(GetInt(Section::Object, u"Width.SCM"), kScreenResolution);
}

// The percentage is set by the crosstab line just before this call; as long as it is 0 the width
// is written in pixels.
CString CXHTMLRvCrossTabColumn::Write()
{
    return Concat({u"<col ",
                   m_dPercent > 0 ? Format(u" style=\"width:%.3lf%%;\"", m_dPercent)
                                  : Format(u"style=\"width:%dpx;\"", GetWidth()),
                   u" />"});
}

CXHTMLRvCrossTabLine::CXHTMLRvCrossTabLine(Kind kind, CXHTMLRvTable& table, CExportTypeXHTML& exporter,
                                           const CPropertyNode& node)
    : CXHTMLRvTableLine(table, exporter, node), m_kind(kind),
      m_nShadowPageDistance(GetInt(Section::Object, u"ShadowPageDistance"))
{
    GetSection(Section::Object)
        .EnumChildren(u"Column", [&](const CPropertyNode& column)
                      { m_listColumns.push_back(std::make_unique<CXHTMLRvCrossTabColumn>(exporter, column)); });
}

std::int64_t CXHTMLRvCrossTabLine::GetColumnsWidth() const
{
    std::int64_t width = 0;
    for (const auto& column : m_listColumns)
        width += column->GetWidth();
    return width;
}

CString CXHTMLRvCrossTabLine::Write()
{
    // Closes the inner table and the outer cell and row that the begin line left open, so begin
    // and end have to come in pairs.
    if (m_kind == Kind::End)
        return u"</table></td></tr>";
    const bool percent = GetTable().IsPercentaged();
    const std::int64_t tableWidth = GetTable().GetPixelWidth();
    CString markup = Format(percent ? u"<tr><td><table cellpadding=\"0\" cellspacing=\"0\" style=\"border-collapse:"
                                      u"collapse;width:100%%;border:none;margin-top: %.1fmm;\">"
                                    : u"<tr><td><table cellpadding=\"0\" cellspacing=\"0\" style=\"border-collapse:"
                                      u"collapse;border:none;margin-top: %.1fmm;\">",
                            m_nShadowPageDistance / 100.0);
    markup += u"<colgroup>";
    double sum = 0;
    for (const auto& column : m_listColumns)
    {
        // Shares of the table's pixel width: 200 of 800 gives 25%. A table without width skips
        // this and its columns fall back to pixels.
        if (percent && tableWidth > 0)
        {
            column->m_dPercent = static_cast<double>(column->GetWidth()) * 100 / static_cast<double>(tableWidth);
            sum += column->m_dPercent;
        }
        markup += column->Write();
    }
    // An extra column takes up the rest so that the browser does not stretch the real ones: with a
    // sum of 75 it gets 25.000%.
    if (percent && tableWidth >= 1 && sum < 100)
        markup += Format(u"<col style=\"width:%.3lf%%;\" />", 100 - sum);
    return markup + u"</colgroup>";
}

// --- Tables ---

CXHTMLRvTable::CXHTMLRvTable(CExportTypeXHTML& exporter, const CPropertyNode& node) : CXHTMLRvObject(exporter, node)
{
    const int frames = exporter.Options().GetInt(Key::VerbosityTableFrames);
    m_nFramesMode = frames >= kNoFrames && frames <= kLineFrames ? frames : kCellFrames;
    m_crFrame = m_crForeground;
    m_bFill = GetBool(Section::TypeDependent, u"bFill");
}

bool CXHTMLRvTable::IsPercentaged() const
{
    return m_exporter.Options().GetInt(Key::LayouterPercentaged) != 0;
}

void CXHTMLRvTable::ReadLines()
{
    GetSection(Section::TypeDependent)
        .EnumChildren([this](CStringView name, CStringView, const CPropertyNode& child) { OnEnumItem(name, child); });
}

// Children arrive in document order, and that order matters: a line asks the table at construction
// whether it is inside a crosstab.
void CXHTMLRvTable::OnEnumItem(CStringView name, const CPropertyNode& child)
{
    if (name == u"Crosstab.Begin")
        OnCrosstabBegin(child);
    if (name == u"Line")
        AddLine(CreateLine(child));
    if (name == u"Crosstab.End")
        OnCrosstabEnd(child);
}

std::unique_ptr<CXHTMLRvTableLine> CXHTMLRvTable::CreateLine(const CPropertyNode& node)
{
    return std::make_unique<CXHTMLRvTableLine>(*this, m_exporter, node);
}

void CXHTMLRvTable::AddLine(std::unique_ptr<CXHTMLRvTableLine> line)
{
    line->ReadCells();
    m_listLines.push_back(std::move(line));
}

void CXHTMLRvTable::OnCrosstabBegin(const CPropertyNode& node)
{
    // Set before the begin line is created, so that this line too counts as a crosstab row and is
    // not wrapped in a row of its own.
    m_bInCrosstab = true;
    auto line = std::make_unique<CXHTMLRvCrossTabLine>(CXHTMLRvCrossTabLine::Kind::Begin, *this, m_exporter, node);
    // The table grows to hold its columns and is not made smaller: 600 pixels with 720 in columns
    // becomes 720. Percentages are then taken of the wider value.
    if (const std::int64_t columns = line->GetColumnsWidth(); columns > GetPixelWidth())
        m_nRight = m_nLeft + columns;
    m_listLines.push_back(std::move(line));
}

void CXHTMLRvTable::OnCrosstabEnd(const CPropertyNode& node)
{
    m_listLines.push_back(
        std::make_unique<CXHTMLRvCrossTabLine>(CXHTMLRvCrossTabLine::Kind::End, *this, m_exporter, node));
    // Cleared only after the end line exists, because that line must still be created as a
    // crosstab row.
    m_bInCrosstab = false;
}

CString CXHTMLRvTable::Write()
{
    const bool percent = IsPercentaged();
    // In this mode one frame surrounds the whole table, and only if at least one line has a side.
    // The lines have to be read by then.
    m_bFrame = m_nFramesMode == kTableFrame &&
               std::ranges::any_of(m_listLines, [](const auto& line) { return line->HasSide(); });
    const CString id = m_exporter.GetIdGenerator().NextElementId(ElementKind::Table);
    m_sCssSelector = u"#" + id;
    const int z = m_exporter.NextZIndex();
    m_sCssBlock = Format(u"{position:absolute;left:%.1fmm;top:%.1fmm;z-index:%d;", m_dLeft, m_dTop, z);
    if (m_bFrame)
        m_sCssBlock += Format(u"border:1px solid %s;", CssColor(m_crFrame));
    m_sCssBlock += u"}";

    CString markup;
    if (m_bFill)
    {
        // The background is a separate box one step below the table in the stacking order, sized
        // by the object's rectangle and not by the rows.
        const CRect rect = GetRect(Section::Standard, u"Rect.SCM");
        markup = Format(u"<div style=\"position:absolute;left:%.1fmm;top:%.1fmm;width:%.1fmm;height:%.1fmm;"
                        u"background-color:%s;z-index:%d;\"></div>",
                        ToMillimetres(rect.left), ToMillimetres(rect.top), ToMillimetres(rect.Width()),
                        ToMillimetres(rect.Height()), CssColor(m_crBackground), z - 1);
    }
    markup += Format(u"<table id=\"%s\" cellpadding=\"0\" cellspacing=\"0\">", id);

    // Zero means that no line with a height has been written yet, so the space above the first one
    // makes no filler row.
    std::int64_t previousBottom = 0;
    for (std::size_t i = 0; i < m_listLines.size(); ++i)
    {
        CXHTMLRvTableLine& line = *m_listLines[i];
        if (m_nFramesMode == kNoFrames)
            line.SetFrame(false);
        else if (m_nFramesMode == kLineFrames && line.HasSide())
            line.SetFrame(true);
        // The rule is an empty element of XHTML: it closes itself.
        if ((m_nFramesMode == kTableFrame || m_nFramesMode == kLineFrames) && !m_bFrame && !line.HasFrame() &&
            line.HasTop())
            markup += percent ? Format(u"<tr><td style=\"height:1px;\"><hr style=\"width:100%%;height:%dpx;"
                                       u"border:none;color:%s;\" /></td></tr>",
                                       line.GetMaxFrameTop(), CssColor(line.GetFrameColor()))
                              : Format(u"<tr><td style=\"height:1px;\"><hr style=\"width:%d;height:%dpx;"
                                       u"border:none;color:%s;\" /></td></tr>",
                                       line.GetWidth(), line.GetMaxFrameTop(), CssColor(line.GetFrameColor()));
        // Keeps vertical gaps: a line ending at pixel 40 followed by one starting at 52 gets an
        // empty row of 12 pixels between them.
        if (previousBottom != 0 && line.GetPixelTop() > previousBottom)
            markup += Format(u"<tr><td style=\"height:%dpx;\">&nbsp;</td></tr>", line.GetPixelTop() - previousBottom);
        // Lines without height leave the mark alone, so the next gap is still measured from the
        // last line that took up space.
        if (line.GetHeight() > 0)
            previousBottom = line.GetPixelBottom();
        // Crosstab lines bring their own row tags; any other line is a complete table and needs a
        // row and a cell around it.
        markup += line.IsCrosstabRow() ? line.Write() : Concat({u"<tr><td>", line.Write(), u"</td></tr>"});
        if (m_nFramesMode == kLineFrames && i + 1 < m_listLines.size() && m_listLines[i + 1]->HasSide())
            m_listLines[i + 1]->SetFrame(true);
    }
    return markup + u"</table>";
}
