/*
 * Writes report tables as nested HTML tables. The table's constructor walks the description in
 * order and builds lines, which build their cells, which build their content objects; crosstab
 * begin and end entries become lines of their own. Write runs down the same tree. The frames mode
 * decides who draws the frames: the outer table, single lines, horizontal rules or the cells'
 * styles. In a percentaged layout each part gets its share of the table's width just before it is
 * written.
 */
#include "html_export/objects/html_table.h"

#include "html_export/html_exporter.h"
#include "html_export/markup/html_escaping.h"

namespace
{
constexpr CStringView kEmptyTable =
    u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\"><tr><td></td></tr></table>";

/// The start of a table tag, 100% wide when the page is laid out in percent.
CString OpenTable(std::int64_t border, bool percentaged)
{
    // The tag stays open so that callers can add colour attributes before its ">".
    return percentaged ? Format(u"<table border=\"%d\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\"", border)
                       : Format(u"<table border=\"%d\" cellpadding=\"0\" cellspacing=\"0\"", border);
}

/// Writes the cells or columns of a line, each with its share of the table's width when it has one, and answers
/// the sum of the shares.
template <class Part>
double WriteParts(CString& out, const std::vector<std::unique_ptr<Part>>& parts, std::int64_t tableWidth)
{
    double sum = 0;
    for (const auto& part : parts)
    {
        // A width of 0 means a layout in pixels: no shares are set and the sum stays 0.
        if (tableWidth > 0)
        {
            // A cell of 150 pixels in a table of 600 gets 25 percent. The share must be set before
            // Write, which reads it.
            const double percent = static_cast<double>(part->GetWidth()) * 100 / static_cast<double>(tableWidth);
            part->SetPercentWidth(percent);
            sum += percent;
        }
        out += part->Write();
    }
    return sum;
}

int ReadFramesMode(const CRvExportOptions& options)
{
    const int mode = options.GetInt(Key::VerbosityTableFrames);
    // The check relies on None being the lowest mode and BorderAndRules the highest; a value
    // outside that range counts as CellStyles.
    return mode >= TableFrames::None && mode <= TableFrames::BorderAndRules ? mode : TableFrames::CellStyles;
}

/// A cell link that names a file in double quotes keeps the bare path: "file://\"C:\\a b\" #x" gives "file://C:\\a b".
CString CleanFileLink(CString link)
{
    if (link.empty() || !Contains(link, u"file://\""))
        return link;
    constexpr std::size_t kNinthCharacter = 8;
    const std::size_t quote = link.size() < kNinthCharacter ? CString::npos : link.find(u'"', kNinthCharacter);
    if (quote == CString::npos)
        return {};
    link.resize(quote);
    ReplaceAll(link, u"\"", u"");
    return link;
}
} // namespace

CHTMLRvTable::CHTMLRvTable(CExportTypeHTML& exporter, const CPropertyNode& node)
    : CHTMLRvObject(exporter, node), m_nFramesMode(ReadFramesMode(exporter.Options()))
{
    // Must precede the children, since each line copies the table's frame colour when it is built.
    m_crFrame = m_crForeground;
    m_bFill = GetBool(Section::TypeDependent, u"bFill");
    GetSection(Section::TypeDependent)
        .EnumChildren(
            [this](CStringView name, CStringView, const CPropertyNode& child)
            {
                if (!child.Exists())
                    return;
                if (name == u"Line")
                    m_lines.push_back(std::make_unique<CHTMLRvTableLine>(m_exporter, child, *this));
                else if (name == u"Crosstab.Begin")
                    OnCrosstabBegin(child);
                else if (name == u"Crosstab.End")
                    OnCrosstabEnd(child);
            });
}

void CHTMLRvTable::OnCrosstabBegin(const CPropertyNode& node)
{
    // Set before the header is built, because a line asks the table in its constructor whether it
    // belongs to a crosstab.
    m_bInCrosstab = true;
    auto header = std::make_unique<CHTMLRvCrossTabLine>(m_exporter, node, *this, CHTMLRvCrossTabLine::Kind::Header);
    // A crosstab wider than its table widens the table before the layouter sees it.
    if (const std::int64_t width = header->GetColumnsWidth(); width > GetWidth())
        m_nRight = m_nLeft + width;
    m_lines.push_back(std::move(header));
}

void CHTMLRvTable::OnCrosstabEnd(const CPropertyNode& node)
{
    m_lines.push_back(
        std::make_unique<CHTMLRvCrossTabLine>(m_exporter, node, *this, CHTMLRvCrossTabLine::Kind::Footer));
    // Cleared after the footer is built, so that the footer still counts as a crosstab line.
    m_bInCrosstab = false;
}

bool CHTMLRvTable::IsPercentaged() const
{
    return m_exporter.Options().GetInt(Key::LayouterPercentaged) != 0;
}

CString CHTMLRvTable::WriteRule(const CHTMLRvTableLine& line, std::int64_t size) const
{
    const CString color = CHTMLPropColor(line.m_crFrame).ToString();
    if (IsPercentaged())
        return Format(u"<tr><td height=\"1\"><hr width=\"100%%\" size=\"%d\" noshade %s></td></tr>\r\n", size, color);
    return Format(u"<tr><td height=\"1\"><hr width=\"%d\" size=\"%d\" noshade %s></td></tr>\r\n", line.GetWidth(), size,
                  color);
}

CString CHTMLRvTable::Write()
{
    const auto hasSides = [](const CHTMLRvTableLine& line) { return line.m_bAnyLeft || line.m_bAnyRight; };
    const bool withRules = m_nFramesMode == TableFrames::Border || m_nFramesMode == TableFrames::BorderAndRules;
    // The outer border appears in Border mode alone, and there only if some line has a left or
    // right side. Otherwise that mode falls back to rules above and below the lines.
    m_bFrame = m_nFramesMode == TableFrames::Border &&
               std::ranges::any_of(m_lines, [&](const auto& line) { return hasSides(*line); });
    for (const auto& line : m_lines)
    {
        if (m_nFramesMode == TableFrames::None)
            line->m_bFrame = false;
    }

    CString out = u"\r\n<!-- table begin -->\r\n\r\n" + OpenTable(m_bFrame, IsPercentaged());
    if (m_bFrame)
        out += BorderColorAttribute(m_crFrame);
    if (m_bFill)
        out += BackgroundColorAttribute(m_crBackground);
    out += u">\r\n";

    // 0 means that no line with a height has been written yet, so nothing is inserted before the
    // first one.
    std::int64_t previousBottom = 0;
    for (std::size_t index = 0; index < m_lines.size(); ++index)
    {
        CHTMLRvTableLine& line = *m_lines[index];
        CHTMLRvTableLine* next = index + 1 < m_lines.size() ? m_lines[index + 1].get() : nullptr;
        // In this mode a line with left or right sides gets a border of its own, which replaces
        // its rules.
        if (m_nFramesMode == TableFrames::BorderAndRules && hasSides(line))
            line.m_bFrame = true;
        if (withRules && !m_bFrame && !line.m_bFrame && line.m_bAnyTop)
            out += WriteRule(line, line.m_nTopWidth);
        // Keeps vertical gaps: after a line ending at 120, one starting at 135 is preceded by a
        // row 15 pixels high.
        if (previousBottom != 0 && line.m_nTop > previousBottom)
            AppendFormat(out, u"\r\n<tr><td height=\"%d\">&nbsp;</td></tr>\r\n", line.m_nTop - previousBottom);
        // A crosstab line is already a row, or the header or footer around such rows. Any other
        // line is a whole table and needs a row and cell to stand in.
        if (line.IsCrosstabLine())
            out += line.Write() + u"\r\n";
        else
            out += u"<tr><td>" + line.Write() + u"</td></tr>\r\n";
        // Set one step ahead because the test for the bottom rule below reads the next line's
        // frame.
        if (m_nFramesMode == TableFrames::BorderAndRules && next && hasSides(*next))
            next->m_bFrame = true;
        // The bottom rule is left out when the next line draws a top rule or a border there, so
        // that a shared edge isn't drawn twice.
        if (withRules && !m_bFrame && (!next || (!next->m_bAnyTop && !next->m_bFrame)) && line.m_bAnyBottom &&
            !line.m_bFrame)
            out += WriteRule(line, line.m_nBottomWidth);
        // Lines without height don't move the mark, so the next gap is still measured from the
        // last line that had one.
        if (line.GetHeight() > 0)
            previousBottom = line.m_nBottom;
    }
    out += u"\r\n</table>\r\n<!-- table end -->\r\n\r\n";
    return out;
}

CHTMLRvTableLine::CHTMLRvTableLine(CExportTypeHTML& exporter, const CPropertyNode& node, CHTMLRvTable& table)
    : CHTMLRvObject(exporter, node), m_table(table), m_bCrosstabLine(table.IsInCrosstab())
{
    // Replaces the rectangle that the base class read: a line's own stands directly in its node.
    SetRectangle(node.GetRect(u"Rect.SCM"));
    m_crFrame = table.m_crFrame;
    m_crBackground = table.m_crBackground;
    m_bFill = node.GetBool(u"Striped");
    m_crBackground = node.GetColor(u"StripeColor", table.m_crBackground);
    // The cells copy the line's frame colour as they are built, so they get the table's;
    // CollectFrameSides may change the line's afterwards.
    node.EnumChildren(u"Cell", [this](const CPropertyNode& cell) { CreateCell(cell); });
    CollectFrameSides();
}

void CHTMLRvTableLine::CreateCell(const CPropertyNode& node)
{
    // A hidden cell without spans of its own lies under another cell's span.
    const bool visible = node.GetBool(u"Visible", true);
    const int horizontal = node.GetInt(u"Span.Horizontal"), vertical = node.GetInt(u"Span.Vertical");
    // A negative span marks the covered cell: hidden with spans -1 and 0 is dropped, while hidden
    // with 0 and 0, or with 2 and -1, stays and holds its place in the row.
    if (!visible && horizontal <= 0 && vertical <= 0 && (horizontal < 0 || vertical < 0))
        return;
    m_cells.push_back(std::make_unique<CHTMLRvTableCell>(m_exporter, node, *this));
}

void CHTMLRvTableLine::CollectFrameSides()
{
    bool frameColorTaken = false;
    for (const auto& cell : m_cells)
    {
        // Unpacks by position and so depends on the order left, right, top, bottom set in the base
        // constructor.
        const auto& [left, right, top, bottom] = cell->m_frameSides;
        m_bAnyLeft |= left.present;
        m_bAnyRight |= right.present;
        m_bAnyTop |= top.present;
        m_bAnyBottom |= bottom.present;
        if (left.present)
            m_nLeftWidth = std::max(m_nLeftWidth, left.width);
        if (right.present)
            m_nRightWidth = std::max(m_nRightWidth, right.width);
        if (top.present)
            m_nTopWidth = std::max(m_nTopWidth, top.width);
        if (bottom.present)
            m_nBottomWidth = std::max(m_nBottomWidth, bottom.width);
        // The first cell with a side gives the line its colour, preferring top, then bottom, left
        // and right. If no cell has one, the table's colour stays.
        if (!frameColorTaken && (left.present || right.present || top.present || bottom.present))
        {
            frameColorTaken = true;
            m_crFrame = top.present      ? top.color
                        : bottom.present ? bottom.color
                        : left.present   ? left.color
                                         : right.color;
        }
    }
}

CString CHTMLRvTableLine::Write()
{
    const bool percentaged = m_table.IsPercentaged();
    const std::int64_t tableWidth = m_table.GetWidth();
    CString out;
    if (!m_bCrosstabLine)
    {
        // HTML has one border width for all four sides, so the widest counts: sides of 2 and 1
        // pixels give 2. A framed line without any sides still gets 1.
        const std::int64_t border =
            m_bFrame ? std::max<std::int64_t>({m_nTopWidth, m_nLeftWidth, m_nRightWidth, m_nBottomWidth, 1}) : 0;
        out = OpenTable(border, percentaged);
        if (m_bFrame)
            out += BorderColorAttribute(m_crFrame);
        if (m_bFill)
            out += BackgroundColorAttribute(m_crBackground);
        out += u">\r\n";
    }
    out += u"<tr>";
    const double sum = WriteParts(out, m_cells, percentaged ? tableWidth : 0);
    // Cells that cover 80 percent are followed by an empty one of 20, which keeps the browser from
    // stretching them over the full width.
    if (percentaged && tableWidth > 0 && sum < 100)
        AppendFormat(out, u"<td width=\"%.3lf%%\">%s</td>", 100 - sum, kEmptyTable);
    out += u"</tr>\r\n";
    if (!m_bCrosstabLine)
        out += u"</table>\r\n";
    return out;
}

CHTMLRvCrossTabColumn::CHTMLRvCrossTabColumn(CExportTypeHTML& exporter, const CPropertyNode& node)
    : CHTMLRvObject(exporter, node)
{
    // A column has a width but no position; starting at 0 makes GetWidth return exactly that
    // width.
    m_nLeft = 0;
    m_nTop = 0;
    m_nBottom = 0;
    m_nRight = ToPixels(node.GetInt(u"Width.SCM"));
}

CString CHTMLRvCrossTabColumn::Write()
{
    return m_dPercentWidth > 0 ? Format(u"<col width=\"%.3lf%%\">", m_dPercentWidth)
                               : Format(u"<col width=\"%d\">", GetWidth());
}

CHTMLRvCrossTabLine::CHTMLRvCrossTabLine(CExportTypeHTML& exporter, const CPropertyNode& node, CHTMLRvTable& table,
                                         Kind kind)
    : CHTMLRvTableLine(exporter, node, table), m_kind(kind)
{
    node.EnumChildren(u"Column", [&](const CPropertyNode& column)
                      { m_columns.push_back(std::make_unique<CHTMLRvCrossTabColumn>(exporter, column)); });
}

std::int64_t CHTMLRvCrossTabLine::GetColumnsWidth() const
{
    std::int64_t width = 0;
    for (const auto& column : m_columns)
        width += column->GetWidth();
    return width;
}

CString CHTMLRvCrossTabLine::Write()
{
    // Closes the table, cell and row that the header left open. The lines between the two are rows
    // of that inner table, so header and footer must come in pairs.
    if (m_kind == Kind::Footer)
        return u"\r\n</table></td></tr>\r\n<!-- crosstable footer-->\r\n";

    const bool percentaged = GetTable().IsPercentaged();
    const std::int64_t tableWidth = GetTable().GetWidth();
    CString out = u"\r\n<!-- crosstable header-->\r\n<tr><td>";
    out += percentaged
               ? u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\" "
                 u"style=\"border-collapse:collapse;\">"
               : u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" style=\"border-collapse:collapse;\">";
    out += u"<colgroup>\r\n";
    const double sum = WriteParts(out, m_columns, percentaged ? tableWidth : 0);
    // As in the lines, a last column takes up what the others leave of the full width.
    if (percentaged && tableWidth >= 1 && sum < 100)
        AppendFormat(out, u"<col width=\"%.3lf%%\">", 100 - sum);
    out += u"</colgroup>\r\n";
    return out;
}

CHTMLRvTableCell::CHTMLRvTableCell(CExportTypeHTML& exporter, const CPropertyNode& node, CHTMLRvTableLine& line)
    : CHTMLRvObject(exporter, node), m_line(line), m_pContent(exporter.CreateRvObject(node))
{
    CRect rect = GetRect(Section::Standard, u"Rect.SCM");
    const CRect spacing = GetRect(Section::Standard, u"Spacing.SCM");
    // The cell covers its spacing too: edges at 100 and 300 with a spacing of 10 become 90 and
    // 310.
    rect = {rect.left - spacing.left, rect.top - spacing.top, rect.right + spacing.right, rect.bottom + spacing.bottom};
    SetRectangle(rect);
    m_crFrame = line.m_crFrame;
    m_bFill = GetInt(Section::TypeDependent, u"PatternBG") != 0;
    // Overwrites the sides that the base class took from the type-dependent section.
    ReadFrameSides(Section::Standard);
    m_sLink = CleanFileLink(GetString(Section::Standard, u"Link/URL"));
    // An absent span counts as 1 here, whereas CreateCell reads it as 0.
    m_nColumnSpan = node.GetInt(u"Span.Horizontal", 1);
    m_nRowSpan = node.GetInt(u"Span.Vertical", 1);
    m_bVisible = node.GetBool(u"Visible", true);
}

CString CHTMLRvTableCell::Write()
{
    CString out = u"<td";
    // A hidden cell writes no content or link but keeps its spans, so the cells after it stay in
    // their columns.
    if (!m_bVisible)
    {
        if (m_nColumnSpan > 1)
            AppendFormat(out, u" colspan=\"%d\"", m_nColumnSpan);
        if (m_nRowSpan > 1)
            AppendFormat(out, u" rowspan=\"%d\"", m_nRowSpan);
        return out + u"></td>";
    }

    const int framesMode = m_line.GetTable().GetFramesMode();
    if (m_pContent)
        out = Format(u"<td %s", CHTMLPropVAlignment(GetInt(Section::Standard, u"Alignment.Vertical")).ToString());
    out += u" class=\"tdx\"";
    // A cell over several columns states no width, since its columns' own widths decide it; the
    // height below follows the same rule for rows.
    if (m_nColumnSpan == 1)
    {
        if (m_dPercentWidth > 0)
            AppendFormat(out, u" width=\"%.3lf%%\"", m_dPercentWidth);
        else if (GetWidth() > 0)
        {
            // With both side borders, 100 pixels become 94: one for each side that is present,
            // whatever its width, and 4 more. The result never drops below 0.
            std::int64_t width = GetWidth();
            // Borders drawn by the cell's style take their room from its width.
            if (framesMode == TableFrames::CellStyles)
                width = std::max<std::int64_t>(width - m_frameSides[0].present - m_frameSides[1].present - 4, 0);
            AppendFormat(out, u" width=\"%d\"", width);
        }
    }
    if (m_nRowSpan == 1 && GetHeight() > 0)
        AppendFormat(out, u" height=\"%d\"", GetHeight());
    if (m_bFill)
        out += BackgroundColorAttribute(m_crBackground);
    if (m_nColumnSpan > 1)
        AppendFormat(out, u" colspan=\"%d\"", m_nColumnSpan);
    if (m_nRowSpan > 1)
        AppendFormat(out, u" rowspan=\"%d\"", m_nRowSpan);
    // In the other modes the frames come from the table, the lines or the rules, so the cell adds
    // no style.
    if (framesMode == TableFrames::CellStyles)
    {
        if (const CString style = GetFrameStyle(); !style.empty())
            AppendFormat(out, u" style=\"%s\"", style);
    }
    out += u">";
    if (!m_sLink.empty())
        AppendFormat(out, u"<a href=\"%s\">", EscapeAttribute(m_sLink));
    // Writing the content also writes its picture file, if it has one; without content the cell
    // stays empty.
    if (m_pContent)
        out += m_pContent->Write();
    if (!m_sLink.empty())
        out += u"</a>";
    out += u"</td>";
    return out;
}
