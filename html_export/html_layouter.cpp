/*
 * Turns the objects of a page into one HTML table: Add normalises each rectangle and collects its
 * edges, Layout builds a grid from those edges and places the objects in the order they were
 * added, and Write produces the markup. The layouter owns the objects and the grid only points at
 * them, so the grid must not outlive the object list. Blocks and colourings are referred to by
 * their index, so neither list may be reordered or have entries removed. ForEachRow expands them
 * into one row of cells at a time, and trimming, dumping and writing all work from that same view.
 */
#include "html_export/html_layouter.h"

#include "html_export/html_exporter.h"
#include "platform/archive.h"

#include <algorithm>
#include <numeric>

// Objects that found no place in the grid are still in m_listObjects, so they are asked too,
// although no cell ever writes them. The returned pointers are borrowed from the layouter.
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

// Every stored rectangle starts at 0 or later and is at least 1 wide and 1 high. Its edges become
// the grid's boundaries, so its coordinates must not change between here and Layout, or FindRange
// would look for edges that are not there.
void CHTMLLayouter::Add(std::unique_ptr<CHTMLRvObject> object)
{
    if (!object)
        return;
    CHTMLRvObject& rect = *object;
    if (rect.m_nBottom < rect.m_nTop || rect.m_nRight < rect.m_nLeft)
    {
        // Logged before the swap, so the log shows the coordinates as they came in.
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
    // Moving the left edge to 0 can carry it past the right one: an object from -20 to -5 becomes
    // 0 to 0 here, and the step below widens it to 0 to 1.
    rect.m_nRight = std::max(rect.m_nRight, rect.m_nLeft);
    rect.m_nBottom = std::max(rect.m_nBottom, rect.m_nTop);
    // Without an extent both edges would be the same boundary, and FindSpan would return a last
    // column before the first, which is no valid range. This is what gives vertical and horizontal
    // lines cells of their own.
    if (rect.m_nRight == rect.m_nLeft)
        rect.m_nRight = rect.m_nLeft + 1;
    if (rect.m_nBottom == rect.m_nTop)
        rect.m_nBottom = rect.m_nTop + 1;

    // Duplicates are welcome here, since Build skips an edge equal to the one before it.
    m_listEdgesX.push_back(rect.m_nLeft);
    m_listEdgesX.push_back(rect.m_nRight);
    m_listEdgesY.push_back(rect.m_nTop);
    m_listEdgesY.push_back(rect.m_nBottom);
    m_listObjects.push_back(std::move(object));
}

// Placement follows the order of m_listObjects, and that decides overlaps: the object added
// earlier keeps its cells. An object added after this call is not in the table until Layout runs
// again.
void CHTMLLayouter::Layout(const CPageInfo& page)
{
    m_pageInfo = page;
    const CRvExportOptions& options = m_exporter.Options();
    const bool percentaged = options.GetInt(Key::LayouterPercentaged) != 0;
    const bool fixedHeight = options.GetInt(Key::LayouterFixedPageHeight) != 0;
    // The grid of an empty page has no columns or rows and writes only the table's opening and
    // closing tags. Leaving here also guarantees that the edge lists are filled when back() is
    // called below.
    if (m_listObjects.empty())
    {
        m_pGrid = std::make_unique<CHTMLGrid>(m_exporter, 0, 0, 0);
        return;
    }

    // Edges are sorted once here, not on every insert: a page may hold thousands of objects.
    std::ranges::sort(m_listEdgesX);
    std::ranges::sort(m_listEdgesY);
    const std::int64_t resolution = m_exporter.GetResolution();
    // At 96 pixels per inch a page 8.5 inches wide comes to 816 pixels.
    const std::int64_t pageWidth = resolution * page.physicalSCM.x / kScmPerInch;
    const std::int64_t pageHeight = resolution * page.physicalSCM.y / kScmPerInch;
    const std::int64_t maxX = m_listEdgesX.back();

    // Objects may reach beyond the right edge of the page, and the table is then as wide as the
    // outermost one.
    m_pGrid = std::make_unique<CHTMLGrid>(m_exporter, percentaged ? 100 : 0, std::max(pageWidth, maxX), pageHeight);
    // The leading 0 turns the space before the first object into a column and a row of its own,
    // which keeps the left and top margins.
    std::vector<std::int64_t> edgesX{0}, edgesY{0};
    edgesX.insert(edgesX.end(), m_listEdgesX.begin(), m_listEdgesX.end());
    edgesY.insert(edgesY.end(), m_listEdgesY.begin(), m_listEdgesY.end());
    // The right margin becomes a column too, so that the column widths add up to the width of the
    // table.
    if (pageWidth > maxX)
        edgesX.push_back(pageWidth);
    // Objects may reach below the page's end, so this edge is not necessarily the largest and
    // needs the sort that follows. An object that crosses it simply spans one row more.
    if (fixedHeight)
        edgesY.push_back(pageHeight);
    std::ranges::sort(edgesX);
    std::ranges::sort(edgesY);
    m_pGrid->Build(edgesX, edgesY, percentaged);

    for (const auto& object : m_listObjects)
        m_pGrid->PlaceObject(*object);
    // With tracing on, page 12 is dumped to the export path followed by "0000012g.log".
    if (m_exporter.IsTracing() && !m_exporter.GetExportPath().empty())
        m_pGrid->GridDump(Format(u"%s%07ldg.log", m_exporter.GetExportPath(), m_exporter.GetPageCounter()));
    m_pGrid->RemoveTrailingEmptyCells();
    // A height of 0 makes Write leave out the attribute, so the table is only as high as its rows.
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

// Neighbouring distinct edges enclose one column or row. Edges 0, 0, 50, 50, 120 give the columns
// 0 to 50 and 50 to 120; with percentages these get 41.667 and 58.333. Neither list may be empty,
// and both must be sorted, or columns would come out with negative widths.
void CHTMLGrid::Build(const std::vector<std::int64_t>& edgesX, const std::vector<std::int64_t>& edgesY,
                      bool percentaged)
{
    // Guards the division when 0 is the only edge; no column is made then and the scale is not
    // used.
    const double scale = edgesX.back() == 0 ? 1 : 100.0 / static_cast<double>(edgesX.back());
    for (std::int64_t previous = 0; const std::int64_t edge : edgesX)
    {
        if (edge == previous)
            continue;
        CHTMLCell& column = m_listColumns.emplace_back(previous, 0, edge, 0);
        if (percentaged)
            column.m_dWidthPercent = static_cast<double>(edge - previous) * scale;
        previous = edge;
    }
    for (std::int64_t previous = 0; const std::int64_t edge : edgesY)
    {
        if (edge == previous)
            continue;
        m_listRowHeads.emplace_back(0, previous, 0, edge);
        previous = edge;
    }
    m_listRowBlocks.resize(m_listRowHeads.size());
    // Rows start at full length, so a grid that is never trimmed writes all its cells.
    m_listRowLengths.assign(m_listRowHeads.size(), static_cast<int>(m_listColumns.size()));
}

namespace
{
/// The first and last of the cells that hold the two edges, or -1. An edge on the boundary of two cells starts in
/// the later one and ends in the earlier one.
template <class Low, class High>
std::pair<int, int> FindSpan(const std::vector<CHTMLCell>& cells, std::int64_t start, std::int64_t end, Low low,
                             High high)
{
    // The cells are contiguous and sorted, so both searches are binary. With cells 0 to 50, 50 to
    // 120 and 120 to 200, a rectangle from 50 to 120 yields 1 and 1, and one from 50 to 200 yields
    // 1 and 2.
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
    return FindSpan(m_listColumns, rect.m_nLeft, rect.m_nRight, &CHTMLCell::m_nLeft, &CHTMLCell::m_nRight);
}

std::pair<int, int> CHTMLGrid::FindRow(const CHTMLRvObjectBase& rect) const
{
    return FindSpan(m_listRowHeads, rect.m_nTop, rect.m_nBottom, &CHTMLCell::m_nTop, &CHTMLCell::m_nBottom);
}

// The result may hold -1, so callers check IsValid before they use it as an index.
CHTMLGrid::CRange CHTMLGrid::FindRange(const CHTMLRvObjectBase& rect) const
{
    const auto [firstColumn, lastColumn] = FindColumn(rect);
    const auto [firstRow, lastRow] = FindRow(rect);
    return {firstColumn, lastColumn, firstRow, lastRow};
}

/// The object of the first cell of the range, row by row and left to right, that an object holds or covers.
/// Blocks never overlap, so in each row at most one block holds the range's first column, and the blocks of a
/// row are ordered by their first and by their last column alike.
CHTMLRvObject* CHTMLGrid::FindConflict(const CRange& range) const
{
    for (int row = range.firstRow; row <= range.lastRow; ++row)
    {
        const std::vector<int>& blocks = m_listRowBlocks[static_cast<std::size_t>(row)];
        // Finds the leftmost block that ends at or after the range's first column; it is a
        // conflict only if it also begins within the range. With blocks in columns 0 to 1 and 4 to
        // 6, the range 2 to 3 meets the second block, which begins at 4, and the row is free.
        const auto reaching = std::ranges::lower_bound(
            blocks, range.firstColumn, {}, [this](int block) { return m_listBlocks[block].range.lastColumn; });
        if (reaching != blocks.end() && m_listBlocks[*reaching].range.firstColumn <= range.lastColumn)
            return m_listBlocks[*reaching].object;
    }
    return nullptr;
}

// The range must be free of other blocks, because FindConflict's binary search depends on blocks
// that never overlap. PlaceObject makes sure of that first.
void CHTMLGrid::Occupy(const CRange& range, CHTMLRvObject& object)
{
    // The id is the block's index. Blocks are never removed from m_listBlocks, so ids held in the
    // row lists stay valid.
    const int id = static_cast<int>(m_listBlocks.size());
    const bool bottomAligned =
        object.m_nType == ObjectType::Text && object.GetBool(Section::TypeDependent, u"BottomAligned");
    m_listBlocks.push_back({range, &object, bottomAligned});
    for (int row = range.firstRow; row <= range.lastRow; ++row)
    {
        std::vector<int>& blocks = m_listRowBlocks[static_cast<std::size_t>(row)];
        // Inserting at the sorted position keeps the row's blocks ordered from left to right,
        // whatever order the objects arrive in.
        const auto after = std::ranges::upper_bound(
            blocks, range.firstColumn, {}, [this](int block) { return m_listBlocks[block].range.firstColumn; });
        blocks.insert(after, id);
    }
}

// Only appended, never merged: the position in the list tells which colour is newer.
void CHTMLGrid::ColorCells(const CRange& range, COLORREF color)
{
    m_listColourings.push_back({range, color});
}

void CHTMLGrid::Dissolve(CHTMLRvObject& rectangle)
{
    // Only its fill stays, as the backgrounds of its cells.
    const auto found = std::ranges::find(m_listBlocks, &rectangle, &CBlock::object);
    if (found == m_listBlocks.end())
        return;
    const int id = static_cast<int>(found - m_listBlocks.begin());
    const CRange range = found->range;
    // Once the id is gone from every row list, FindConflict can't return this rectangle again,
    // which is what ends the loop in PlaceObject.
    for (int row = range.firstRow; row <= range.lastRow; ++row)
        std::erase(m_listRowBlocks[static_cast<std::size_t>(row)], id);
    // The block itself stays as an unused slot, since erasing it would shift the ids of all later
    // blocks.
    found->object = nullptr;
    // A rectangle without a fill leaves nothing behind, and a frame is lost in either case.
    if (rectangle.m_bFill)
        ColorCells(range, rectangle.m_crBackground);
}

// An object whose edges find no cells also yields -1, but without an entry in the overlap report.
int CHTMLGrid::PlaceObject(CHTMLRvObject& object)
{
    const CRange range = FindRange(object);
    if (!range.IsValid())
        return -1;

    CHTMLRvObject* conflict = FindConflict(range);
    // Each pass removes one rectangle from the range, until nothing or an object of another type
    // is in the way.
    while (conflict && conflict->m_nType == ObjectType::Rectangle)
    {
        Dissolve(*conflict);
        conflict = FindConflict(range);
    }
    // Comes before the test for a conflict, because a plain background may lie under or over a
    // placed object: it takes no cells and only colours them.
    if (object.m_nType == ObjectType::Rectangle && object.m_bFill && !object.m_bFrame)
    {
        ColorCells(range, object.m_crBackground);
        return 0;
    }
    if (conflict)
    {
        m_exporter.AddOverlapReport(Format(u"%s -> %s", object.m_sIdentifier, conflict->m_sIdentifier));
        return -1;
    }
    Occupy(range, object);
    return 0;
}

// The same two vectors are refilled for each row, so a visitor must not keep references to them
// after it returns.
void CHTMLGrid::ForEachRow(const std::function<void(int row, const CRowCells& cells)>& visit) const
{
    // The colourings in the order of their first rows; those that reach the row in hand are the active ones.
    std::vector<int> byFirstRow(m_listColourings.size());
    std::iota(byFirstRow.begin(), byFirstRow.end(), 0);
    // Sorted by first row, each colouring is picked up once as the rows advance, and a row looks
    // only at the colourings that reach it.
    std::ranges::stable_sort(byFirstRow, {},
                             [this](int colouring) { return m_listColourings[colouring].range.firstRow; });
    std::vector<int> active;
    auto next = byFirstRow.begin();

    CRowCells cells;
    const std::size_t columns = m_listColumns.size();
    for (int row = 0; row < static_cast<int>(m_listRowHeads.size()); ++row)
    {
        cells.blocks.assign(columns, kNone);
        cells.colourings.assign(columns, kNone);
        for (; next != byFirstRow.end() && m_listColourings[*next].range.firstRow == row; ++next)
            active.push_back(*next);
        // Ranges that ended above this row leave before the columns are filled.
        std::erase_if(active, [&](int colouring) { return m_listColourings[colouring].range.lastRow < row; });
        for (const int colouring : active)
        {
            const CRange& range = m_listColourings[colouring].range;
            // The larger index is the newer colouring, so the maximum gives the right one in
            // whatever order the active ones are visited. kNone is -1 and loses to any index.
            for (int column = range.firstColumn; column <= range.lastColumn; ++column)
                cells.colourings[column] = std::max(cells.colourings[column], colouring);
        }
        for (const int block : m_listRowBlocks[static_cast<std::size_t>(row)])
        {
            const CRange& range = m_listBlocks[block].range;
            std::fill(cells.blocks.begin() + range.firstColumn, cells.blocks.begin() + range.lastColumn + 1, block);
        }
        visit(row, cells);
    }
}

// Only a block's top-left cell gets the object and the spans: one over columns 2 to 4 and a single
// row has a column span of 3 and a row span of 1. Other cells carry at most a colour, and no
// width, since the column row has fixed it.
CHTMLCell CHTMLGrid::MakeCell(int row, int column, const CRowCells& cells) const
{
    // The first cell of a row carries the row's height.
    CHTMLCell cell = column == 0 ? m_listRowHeads[static_cast<std::size_t>(row)] : CHTMLCell();
    if (const int colouring = cells.colourings[column]; colouring != kNone)
        cell.m_colorBG = CHTMLPropColorBG(m_listColourings[colouring].color);
    if (const int id = cells.blocks[column]; id != kNone)
    {
        const CBlock& block = m_listBlocks[id];
        if (block.range.firstRow == row && block.range.firstColumn == column)
        {
            cell.m_pObject = block.object;
            cell.m_nColSpan = block.range.lastColumn - block.range.firstColumn + 1;
            cell.m_nRowSpan = block.range.lastRow - block.range.firstRow + 1;
            if (block.bottomAligned)
                cell.m_vAlign = CHTMLPropVAlignment::Bottom();
        }
    }
    return cell;
}

// Covered cells without a colour count as empty, because their block is written from its first
// cell. In a row of six uncoloured columns with a single object starting in columns 1 to 2, the
// columns 5, 4, 3 and 2 go and the length becomes 2. The length never falls below 1, as the first
// cell carries the row's height.
void CHTMLGrid::RemoveTrailingEmptyCells()
{
    ForEachRow(
        [this](int row, const CRowCells& cells)
        {
            int length = static_cast<int>(m_listColumns.size());
            while (length > 1 && cells.colourings[length - 1] == kNone &&
                   (cells.blocks[length - 1] == kNone ||
                    m_listBlocks[cells.blocks[length - 1]].range.firstColumn != length - 1 ||
                    m_listBlocks[cells.blocks[length - 1]].range.firstRow != row))
                --length;
            m_listRowLengths[static_cast<std::size_t>(row)] = length;
        });
}

// Objects are numbered from 0 in the order their top-left cells are met, row by row, and the list
// after the picture of the grid explains the numbers. Covered cells show an X. A CException is
// logged and goes no further, so a dump that fails this way doesn't stop the export.
void CHTMLGrid::GridDump(const CString& path) const
{
    m_exporter.DebugLog(Trace::Enter, u"HTML:GridDump()");
    try
    {
        DeleteFile(path);
        CArchive file(path);
        // UTF-16LE after its byte-order mark, a row at a time: the dump of a large page is larger than the page.
        const auto write = [&file](CStringView text)
        {
            std::string bytes;
            bytes.reserve(text.size() * 2);
            for (const char16_t unit : text)
            {
                // Low byte first: the letter A, 0x0041, becomes the bytes 41 00.
                bytes.push_back(static_cast<char>(unit & 0xFF));
                bytes.push_back(static_cast<char>(unit >> 8));
            }
            file.Write(bytes);
        };
        file.Write(std::string_view("\xFF\xFE", 2));
        CString line;
        if (!m_listColumns.empty())
        {
            for (std::size_t column = 0; column < m_listColumns.size(); ++column)
                line += u"[     ]";
            write(line + u"\r\n");
        }
        std::vector<const CHTMLRvObject*> placed;
        ForEachRow(
            [&](int row, const CRowCells& cells)
            {
                line.clear();
                for (int column = 0; column < static_cast<int>(cells.blocks.size()); ++column)
                {
                    const int id = cells.blocks[column];
                    if (id == kNone)
                        line += u"[     ]";
                    else if (m_listBlocks[id].range.firstRow == row && m_listBlocks[id].range.firstColumn == column)
                    {
                        AppendFormat(line, u"[ %03d ]", placed.size());
                        // Never null: a dissolved block is no longer in any row list, so it isn't
                        // reached here.
                        placed.push_back(m_listBlocks[id].object);
                    }
                    else
                        line += u"[  X  ]";
                }
                write(line + u"\r\n");
            });
        for (std::size_t number = 0; number < placed.size(); ++number)
        {
            const CHTMLRvObject& object = *placed[number];
            write(Format(u"%03d: '%s' {%d,%d,%d,%d}\r\n", number, object.m_sIdentifier, object.m_nLeft, object.m_nTop,
                         object.m_nRight, object.m_nBottom));
        }
        // Closed inside the try block, so a CException from closing is logged as well.
        file.Close();
        m_exporter.DebugLog(Trace::Leave, u"->Grid successfully logged");
    }
    catch (const CException& failure)
    {
        m_exporter.DebugLog(Trace::Leave, u"->!Error while logging Grid: %s", GetErrorMessage(failure));
    }
}

// A percentage takes precedence over the width in pixels. The first table row has no content and
// exists to give each column its width, which cells spanning several columns could not do.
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
    if (!IsEmpty())
    {
        WriteUTF8(archive, u"<tr>\r\n");
        for (const CHTMLCell& column : m_listColumns)
            column.Write(archive);
        WriteUTF8(archive, u"\r\n</tr>\r\n");
    }
    ForEachRow([&](int row, const CRowCells& cells) { WriteDataRow(archive, row, cells); });
    WriteUTF8(archive, u"\r\n</table>");
}

void CHTMLGrid::WriteDataRow(CArchive& archive, int row, const CRowCells& cells) const
{
    WriteUTF8(archive, u"<tr>\r\n");
    // Stops at the trimmed length. Covered cells before it must be skipped, as an extra td would
    // push the rest of the row to the right.
    for (int column = 0; column < m_listRowLengths[static_cast<std::size_t>(row)]; ++column)
    {
        // A covered cell is part of the block of the object in the block's first cell.
        const int id = cells.blocks[column];
        const bool covered =
            id != kNone && (m_listBlocks[id].range.firstRow != row || m_listBlocks[id].range.firstColumn != column);
        if (!covered)
            MakeCell(row, column, cells).Write(archive);
    }
    WriteUTF8(archive, u"\r\n</tr>\r\n");
}

// An attribute is written only where it says something: spans of 0 and 1 both mean a single cell,
// and a size of 0 leaves the choice to the browser.
void CHTMLCell::Write(CArchive& archive) const
{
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
    // The alignment matters only with an object in the cell. Trim removes the separating space
    // when either part is empty.
    const CString attributes(Trim(Concat({m_pObject ? m_vAlign.ToString() : CString(), u" ", m_colorBG.ToString()})));
    if (!attributes.empty())
        tag += u" " + attributes;
    tag += u">";
    WriteUTF8(archive, tag);
    // A coloured cell without an object gets a tiny table as content, since some old browsers
    // don't paint the background of an empty cell.
    if (m_pObject)
        WriteUTF8(archive, m_pObject->Write());
    else if (m_colorBG.IsSet())
        WriteUTF8(archive, u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\"><tr><td></td></tr></table>");
    WriteUTF8(archive, u"</td>");
}
