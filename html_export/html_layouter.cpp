#include "html_export/html_layouter.h"

#include "html_export/html_exporter.h"
#include "platform/archive.h"

#include <algorithm>

std::vector<const CHTMLRvObject*> CHTMLLayouter::GetUnwrittenPictures() const
{
    std::vector<const CHTMLRvObject*> objects;
    for (const auto& object : m_listObjects)
    {
        if (object->HasUnwrittenPicture())
            objects.push_back(object.get());
    }
    return objects;
}

void CHTMLLayouter::Add(std::unique_ptr<CHTMLRvObject> object)
{
    if (!object)
        return;
    CHTMLRvObject& rect = *object;
    if (rect.m_nBottom < rect.m_nTop || rect.m_nRight < rect.m_nLeft)
    {
        m_exporter.DebugLog(Trace::Plain, u"HTML:Error! Invalid Rectangle: %s (%d,%d,%d,%d)", rect.m_sIdentifier,
                            rect.m_nLeft, rect.m_nTop, rect.m_nRight, rect.m_nBottom);
        // An inverted rectangle means the same area.
        if (rect.m_nRight < rect.m_nLeft)
            std::swap(rect.m_nLeft, rect.m_nRight);
        if (rect.m_nBottom < rect.m_nTop)
            std::swap(rect.m_nTop, rect.m_nBottom);
    }
    // The table begins at the page's corner: what reaches beyond it is cut off there.
    rect.m_nLeft = std::max<std::int64_t>(rect.m_nLeft, 0);
    rect.m_nTop = std::max<std::int64_t>(rect.m_nTop, 0);
    rect.m_nRight = std::max(rect.m_nRight, rect.m_nLeft);
    rect.m_nBottom = std::max(rect.m_nBottom, rect.m_nTop);
    if (rect.m_nRight == rect.m_nLeft)
        rect.m_nRight = rect.m_nLeft + 1;
    if (rect.m_nBottom == rect.m_nTop)
        rect.m_nBottom = rect.m_nTop + 1;

    m_listEdgesX.push_back(rect.m_nLeft);
    m_listEdgesX.push_back(rect.m_nRight);
    m_listEdgesY.push_back(rect.m_nTop);
    m_listEdgesY.push_back(rect.m_nBottom);
    m_listObjects.push_back(std::move(object));
}

void CHTMLLayouter::Layout(const CPageInfo& page)
{
    m_pageInfo = page;
    const CRvExportOptions& options = m_exporter.Options();
    const bool percentaged = options.GetInt(Key::LayouterPercentaged) != 0;
    const bool fixedHeight = options.GetInt(Key::LayouterFixedPageHeight) != 0;
    if (m_listObjects.empty())
    {
        m_pGrid = std::make_unique<CHTMLGrid>(m_exporter, 0, 0, 0);
        return;
    }

    // Edges are sorted once here, not on every insert: a page may hold thousands of objects.
    std::ranges::sort(m_listEdgesX);
    std::ranges::sort(m_listEdgesY);
    const std::int64_t resolution = m_exporter.GetResolution();
    const std::int64_t pageWidth = resolution * page.physicalSCM.x / kScmPerInch;
    const std::int64_t pageHeight = resolution * page.physicalSCM.y / kScmPerInch;
    const std::int64_t maxX = m_listEdgesX.back();

    m_pGrid = std::make_unique<CHTMLGrid>(m_exporter, percentaged ? 100 : 0, std::max(pageWidth, maxX), pageHeight);
    std::vector<std::int64_t> edgesX{0}, edgesY{0};
    edgesX.insert(edgesX.end(), m_listEdgesX.begin(), m_listEdgesX.end());
    edgesY.insert(edgesY.end(), m_listEdgesY.begin(), m_listEdgesY.end());
    if (pageWidth > maxX)
        edgesX.push_back(pageWidth);
    if (fixedHeight)
        edgesY.push_back(pageHeight);
    std::ranges::sort(edgesX);
    std::ranges::sort(edgesY);
    m_pGrid->Build(edgesX, edgesY, percentaged);

    for (const auto& object : m_listObjects)
        m_pGrid->PlaceObject(*object);
    if (m_exporter.IsTracing() && !m_exporter.GetExportPath().empty())
        m_pGrid->GridDump(Format(u"%s%07ldg.log", m_exporter.GetExportPath(), m_exporter.GetPageCounter()));
    m_pGrid->RemoveTrailingEmptyCells();
    if (!fixedHeight)
        m_pGrid->SetHeight(0);
}

void CHTMLLayouter::Write(CArchive& archive) const
{
    if (m_pGrid)
        m_pGrid->Write(archive);
}

CHTMLGrid::CHTMLGrid(CExportTypeHTML& exporter, double widthPercent, std::int64_t width, std::int64_t height)
    : m_exporter(exporter), m_dWidthPercent(widthPercent), m_nWidth(width), m_nHeight(height)
{
}

void CHTMLGrid::Build(const std::vector<std::int64_t>& edgesX, const std::vector<std::int64_t>& edgesY,
                      bool percentaged)
{
    const double scale = edgesX.back() == 0 ? 1 : 100.0 / static_cast<double>(edgesX.back());
    std::vector<CHTMLCell>& columns = m_listRows.emplace_back();
    for (std::int64_t previous = 0; const std::int64_t edge : edgesX)
    {
        if (edge == previous)
            continue;
        CHTMLCell& column = columns.emplace_back(previous, 0, edge, 0);
        if (percentaged)
            column.m_dWidthPercent = static_cast<double>(edge - previous) * scale;
        previous = edge;
    }
    const std::size_t columnCount = columns.size();
    for (std::int64_t previous = 0; const std::int64_t edge : edgesY)
    {
        if (edge == previous)
            continue;
        const CHTMLCell& head = m_listRowHeads.emplace_back(0, previous, 0, edge);
        std::vector<CHTMLCell>& row = m_listRows.emplace_back(columnCount);
        if (!row.empty())
            row.front() = head;
        previous = edge;
    }
}

namespace
{
/// The first and last of the cells that hold the two edges, or -1. An edge on the boundary of two cells starts in
/// the later one and ends in the earlier one.
template <class Low, class High>
std::pair<int, int> FindSpan(const std::vector<CHTMLCell>& cells, std::int64_t start, std::int64_t end, Low low,
                             High high)
{
    const auto first = std::ranges::upper_bound(cells, start, {}, low);
    const auto last = std::ranges::lower_bound(cells, end, {}, high);
    const bool hasFirst = first != cells.begin() && start <= std::invoke(high, *std::prev(first));
    const bool hasLast = last != cells.end() && std::invoke(low, *last) <= end;
    return {hasFirst ? static_cast<int>(std::prev(first) - cells.begin()) : -1,
            hasLast ? static_cast<int>(last - cells.begin()) : -1};
}
} // namespace

std::pair<int, int> CHTMLGrid::FindColumn(const CHTMLRvObjectBase& rect) const
{
    return FindSpan(m_listRows.front(), rect.m_nLeft, rect.m_nRight, &CHTMLCell::m_nLeft, &CHTMLCell::m_nRight);
}

std::pair<int, int> CHTMLGrid::FindRow(const CHTMLRvObjectBase& rect) const
{
    return FindSpan(m_listRowHeads, rect.m_nTop, rect.m_nBottom, &CHTMLCell::m_nTop, &CHTMLCell::m_nBottom);
}

CHTMLGrid::CRange CHTMLGrid::FindRange(const CHTMLRvObjectBase& rect) const
{
    const auto [firstColumn, lastColumn] = FindColumn(rect);
    const auto [firstRow, lastRow] = FindRow(rect);
    return {firstColumn, lastColumn, firstRow, lastRow};
}

void CHTMLGrid::ColorCells(const CHTMLRvObject& object, COLORREF color)
{
    const CRange range = FindRange(object);
    if (!range.IsValid())
        return;
    for (int row = range.firstRow; row <= range.lastRow; ++row)
    {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column)
            GetCell(row, column).m_colorBG = CHTMLPropColorBG(color);
    }
}

void CHTMLGrid::Dissolve(CHTMLRvObject& rectangle)
{
    // Only its fill stays, as the backgrounds of its cells.
    const CRange range = FindRange(rectangle);
    if (!range.IsValid())
        return;
    for (int row = range.firstRow; row <= range.lastRow; ++row)
    {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column)
        {
            CHTMLCell& cell = GetCell(row, column);
            if (rectangle.m_bFill)
                cell.m_colorBG = CHTMLPropColorBG(rectangle.m_crBackground);
            if (row == range.firstRow && column == range.firstColumn)
            {
                cell.m_nRowSpan = 1;
                cell.m_nColSpan = 1;
                cell.DetachObject();
                cell.m_pOwner = nullptr;
            }
            else if (cell.m_pOwner == &rectangle)
            {
                cell.m_bCovered = false;
                cell.m_pOwner = nullptr;
                cell.m_pAnchor = nullptr;
            }
        }
    }
}

int CHTMLGrid::PlaceObject(CHTMLRvObject& object)
{
    const CRange range = FindRange(object);
    if (!range.IsValid())
        return -1;

    const auto findConflict = [&]() -> CHTMLRvObject*
    {
        for (int row = range.firstRow; row <= range.lastRow; ++row)
        {
            for (int column = range.firstColumn; column <= range.lastColumn; ++column)
            {
                const CHTMLCell& cell = GetCell(row, column);
                if (cell.m_pObject)
                    return cell.m_pObject;
                if (cell.m_bCovered)
                    return cell.m_pOwner;
            }
        }
        return nullptr;
    };

    CHTMLRvObject* conflict = findConflict();
    while (conflict && conflict->m_nType == ObjectType::Rectangle)
    {
        Dissolve(*conflict);
        conflict = findConflict();
    }
    if (object.m_nType == ObjectType::Rectangle && object.m_bFill && !object.m_bFrame)
    {
        ColorCells(object, object.m_crBackground);
        return 0;
    }
    if (conflict)
    {
        m_exporter.AddOverlapReport(Format(u"%s -> %s", object.m_sIdentifier, conflict->m_sIdentifier));
        return -1;
    }

    CHTMLCell& anchor = GetCell(range.firstRow, range.firstColumn);
    anchor.m_nColSpan = range.lastColumn - range.firstColumn + 1;
    anchor.m_nRowSpan = range.lastRow - range.firstRow + 1;
    anchor.SetObject(&object);
    for (int row = range.firstRow; row <= range.lastRow; ++row)
    {
        for (int column = range.firstColumn; column <= range.lastColumn; ++column)
        {
            CHTMLCell& cell = GetCell(row, column);
            if (&cell == &anchor)
                continue;
            cell.m_bCovered = true;
            cell.m_pOwner = &object;
            cell.m_pAnchor = &anchor;
        }
    }
    return 0;
}

void CHTMLCell::SetObject(CHTMLRvObject* object)
{
    m_pObject = object;
    m_pOwner = object;
    if (object && object->m_nType == ObjectType::Text && object->GetBool(Section::TypeDependent, u"BottomAligned"))
        m_vAlign = CHTMLPropVAlignment::Bottom();
}

void CHTMLGrid::RemoveTrailingEmptyCells()
{
    for (std::size_t row = 1; row < m_listRows.size(); ++row)
    {
        std::vector<CHTMLCell>& cells = m_listRows[row];
        while (cells.size() > 1 && cells.back().IsEmpty())
            cells.pop_back();
    }
}

void CHTMLGrid::GridDump(const CString& path) const
{
    m_exporter.DebugLog(Trace::Enter, u"HTML:GridDump()");
    CString text;
    std::vector<const CHTMLCell*> placed;
    for (const std::vector<CHTMLCell>& row : m_listRows)
    {
        for (const CHTMLCell& cell : row)
        {
            if (cell.m_pObject)
            {
                AppendFormat(text, cell.m_bCovered ? u"[!%03d!]" : u"[ %03d ]", placed.size());
                placed.push_back(&cell);
            }
            else
                text += cell.m_bCovered ? u"[  X  ]" : u"[     ]";
        }
        text += u"\r\n";
    }
    for (std::size_t number = 0; number < placed.size(); ++number)
    {
        const CHTMLRvObject& object = *placed[number]->m_pObject;
        AppendFormat(text, u"%03d: '%s' {%d,%d,%d,%d}\r\n", number, object.m_sIdentifier, object.m_nLeft, object.m_nTop,
                     object.m_nRight, object.m_nBottom);
    }
    try
    {
        DeleteFile(path);
        CByteArray bytes{0xFF, 0xFE};
        for (const char16_t unit : text)
        {
            bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
        WriteWholeFile(path, {bytes});
        m_exporter.DebugLog(Trace::Leave, u"->Grid successfully logged");
    }
    catch (const CException& failure)
    {
        m_exporter.DebugLog(Trace::Leave, u"->!Error while logging Grid: %s", GetErrorMessage(failure));
    }
}

void CHTMLGrid::Write(CArchive& archive) const
{
    CString tag = u"<table border=\"0\"";
    if (m_dWidthPercent > 0)
        AppendFormat(tag, u" width=\"%.3lf%%\"", m_dWidthPercent);
    else if (m_nWidth > 0)
        AppendFormat(tag, u" width=\"%d\"", m_nWidth);
    if (m_nHeight > 0)
        AppendFormat(tag, u" height=\"%d\"", m_nHeight);
    tag += u" cellpadding=\"0\" cellspacing=\"0\">\r\n";
    WriteUTF8(archive, tag);
    for (const std::vector<CHTMLCell>& row : m_listRows)
    {
        WriteUTF8(archive, u"<tr>\r\n");
        for (const CHTMLCell& cell : row)
            cell.Write(archive);
        WriteUTF8(archive, u"\r\n</tr>\r\n");
    }
    WriteUTF8(archive, u"\r\n</table>");
}

void CHTMLCell::Write(CArchive& archive) const
{
    if (m_bCovered)
        return;
    CString tag = u"<td";
    if (m_dWidthPercent > 0)
        AppendFormat(tag, u" width=\"%.3lf%%\"", m_dWidthPercent);
    else if (m_nRight - m_nLeft > 0)
        AppendFormat(tag, u" width=\"%d\"", m_nRight - m_nLeft);
    if (m_nBottom - m_nTop > 0)
        AppendFormat(tag, u" height=\"%d\"", m_nBottom - m_nTop);
    if (m_nRowSpan > 1)
        AppendFormat(tag, u" rowspan=\"%d\"", m_nRowSpan);
    if (m_nColSpan > 1)
        AppendFormat(tag, u" colspan=\"%d\"", m_nColSpan);
    const CString attributes(Trim(Concat({m_pObject ? m_vAlign.ToString() : CString(), u" ", m_colorBG.ToString()})));
    if (!attributes.empty())
        tag += u" " + attributes;
    tag += u">";
    WriteUTF8(archive, tag);
    if (m_pObject)
        WriteUTF8(archive, m_pObject->Write());
    else if (m_colorBG.IsSet())
        WriteUTF8(archive, u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\"><tr><td></td></tr></table>");
    WriteUTF8(archive, u"</td>");
}
