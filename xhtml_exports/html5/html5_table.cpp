/*
 * Adds the viewer's links by overriding the steps in which the XHTML table creates and writes its
 * parts. While the table is read, its links and lines gather in two lists. Write pairs them before
 * the base class produces markup, because the leading cells of every line depend on whether any
 * line has a region. Cells need no such pairing: they read their links on construction and place
 * them in WriteInside.
 */
#include "xhtml_exports/html5/html5_table.h"

#include "platform/format.h"
#include "platform/text.h"

namespace
{
/// The width of the column that holds the lines' region links.
constexpr int kToggleWidthMM = 3;
constexpr CStringView kParagraphEnd = u"</p>";
} // namespace

// --- Cells ---

CHTML5TableCell::CHTML5TableCell(CXHTMLRvTableLine& line, CExportTypeXHTML& exporter, const CPropertyNode& node)
    : CXHTMLRvTableCell(line, exporter, node)
{
    // The link is taken here whatever its type; WriteInside checks the type before it writes a
    // toggle. The enumeration below ignores region links, so none is handled twice.
    if (const CPropertyNode link(node, u"Link"); line.IsCrosstabRow() && link.Exists())
        m_pExpandableRegion = std::make_unique<CHTML5ExpandableRegionObject>(link);
    node.EnumChildren(u"Link", [this](const CPropertyNode& link) { OnEnumItem(link); });
}

void CHTML5TableCell::OnEnumItem(const CPropertyNode& link)
{
    // Drilldowns add up, whereas a later sort link replaces an earlier one.
    const CString type = link.GetString(u"Type");
    if (type == u"DRILLDOWN")
        m_listDrilldowns.push_back(std::make_unique<CHTML5DrilldownObject>(link));
    else if (type == u"COLUMNSORTORDER")
        m_pColumnSort = std::make_unique<CHTML5ColumnSortOrderObject>(link);
}

void CHTML5TableCell::HandOnToContent(CXHTMLRvObject& content) const
{
    CXHTMLRvTableCell::HandOnToContent(content);
    content.m_nTocPage = m_line.m_nTocPage;
    content.m_nIdxPage = m_line.m_nIdxPage;
}

/// With a sort link the content floats, and the link stands at the end of its last paragraph.
CString CHTML5TableCell::WriteSortedContent()
{
    if (!m_pColumnSort)
        return WriteContent();
    CString content = WriteContent(true);
    const CString link = m_pColumnSort->WriteSortLink();
    // The link goes inside the last paragraph: "<p>Name</p>" becomes "<p>Name", the link, "</p>".
    // Content with another ending gets it appended.
    content.insert(content.ends_with(kParagraphEnd) ? content.size() - kParagraphEnd.size() : content.size(), link);
    return content;
}

CString CHTML5TableCell::WriteInside()
{
    const CString drilldown = OpenDrilldownLink(m_listDrilldowns);
    const CString url = OpenUrlLink();
    CString markup = drilldown + url;
    if (m_pContent)
    {
        if (m_pExpandableRegion && m_pExpandableRegion->IsExpandableRegion() && !m_pExpandableRegion->GetName().empty())
            markup += m_pExpandableRegion->WriteToggleLink(kToggleWidthMM, true);
        markup += WriteSortedContent();
    }
    // End tags come in reverse order, as the URL link was opened inside the drilldown link.
    if (!url.empty())
        markup += u"</a>";
    if (!drilldown.empty())
        markup += u"</a>";
    return markup;
}

// --- Lines ---

CHTML5TableLine::CHTML5TableLine(CHTML5Table& table, CExportTypeXHTML& exporter, const CPropertyNode& node)
    : CXHTMLRvTableLine(table, exporter, node), m_html5Table(table)
{
    const CRect rect = GetRect(Section::Object, u"Rect.SCM");
    m_dLeft = ToMillimetres(rect.left), m_dTop = ToMillimetres(rect.top);
    m_dRight = ToMillimetres(rect.right), m_dBottom = ToMillimetres(rect.bottom);
}

bool CHTML5TableLine::Matches(const CHTML5LinkObject& link) const
{
    // Exact comparison of doubles works because both sides come from ToMillimetres: equal source
    // coordinates give equal results.
    return link.GetTop() == m_dTop && link.GetBottom() == m_dBottom;
}

std::unique_ptr<CXHTMLRvTableCell> CHTML5TableLine::CreateCell(const CPropertyNode& node)
{
    return std::make_unique<CHTML5TableCell>(*this, m_exporter, node);
}

CString CHTML5TableLine::WriteLeadingCells() const
{
    CString cells = CXHTMLRvTableLine::WriteLeadingCells();
    if (!m_html5Table.HasExpandableRegion())
        return cells;
    if (m_pExpandableRegion && m_pExpandableRegion->IsExpandableRegion())
        return cells + m_pExpandableRegion->WriteToggleLink(kToggleWidthMM, false);
    // Lines without a region get an empty cell of the same width, which keeps their columns
    // aligned with the lines that have a toggle.
    return cells + Format(u"<td style=\"width:%dmm;\"></td>", kToggleWidthMM);
}

// --- Tables ---

void CHTML5Table::OnEnumItem(CStringView name, const CPropertyNode& child)
{
    if (name == u"Link")
        m_listLinks.push_back(std::make_unique<CHTML5ExpandableRegionObject>(child));
    else
        CXHTMLRvTable::OnEnumItem(name, child);
}

std::unique_ptr<CXHTMLRvTableLine> CHTML5Table::CreateLine(const CPropertyNode& node)
{
    auto line = std::make_unique<CHTML5TableLine>(*this, m_exporter, node);
    // The list doesn't own the line; the returned pointer does, so the line must outlive
    // HandLinksToLines.
    m_listHTML5Lines.push_back(line.get());
    return line;
}

/// Each line takes the first link that names its top and bottom; the table makes room on its left for them.
void CHTML5Table::HandLinksToLines()
{
    if (m_listLinks.empty())
        return;
    m_dLeft -= kToggleWidthMM;
    for (CHTML5TableLine* line : m_listHTML5Lines)
    {
        const auto match = std::ranges::find_if(m_listLinks, [&](const auto& link) { return line->Matches(*link); });
        if (match == m_listLinks.end())
            continue;
        // The move leaves a null pointer in the list. It must be erased before the next line
        // searches, since Matches is called on every entry it reaches; this also gives a link to
        // one line at most.
        line->SetExpandableRegion(std::move(*match));
        m_listLinks.erase(match);
        m_bHasExpandableRegion = true;
    }
}

CString CHTML5Table::Write()
{
    HandLinksToLines();
    return CXHTMLRvTable::Write();
}
