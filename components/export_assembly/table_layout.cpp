/*
 * Turns loosely placed cells into rows that cover the grid without holes or overlaps. Cells are
 * stored in the newest row as they arrive, and nothing is placed until Arrange runs. It first
 * settles each row by itself through ArrangeRow, then joins cells downwards across the finished
 * rows. The placed cells point into the stored rows, so they hold only while the table lives
 * unchanged.
 */
#include "components/export_assembly/table_layout.h"

#include <cmath>

namespace
{
/// Thousands of columns are more than any page holds; a grid beyond it is cut.
constexpr std::size_t kMostColumns = 4096;

// A tableCell of 1 continues a merge from above, which counts even when the cell is empty.
bool IsPlaceholder(const CLayoutCell& cell)
{
    return cell.paragraphs.empty() && !cell.picture && cell.rect.tableCell != 1;
}
} // namespace

void CTableLayout::SetGrid(std::span<const double> edges)
{
    m_grid.clear();
    for (const double edge : edges)
        if (std::isfinite(edge))
            m_grid.push_back(edge);
    std::ranges::sort(m_grid);
    // Only neighbours are compared, so the sort must come first; a repeated edge would make a
    // column of no width.
    m_grid.erase(std::unique(m_grid.begin(), m_grid.end()), m_grid.end());
    if (m_grid.size() > kMostColumns + 1)
        m_grid.resize(kMostColumns + 1);
}

void CTableLayout::AddRow(const RectRecord& rect, bool isExact)
{
    const double height = std::isfinite(rect.bottom - rect.top) ? std::max(0.0, rect.bottom - rect.top) : 0.0;
    m_rows.push_back({height, isExact});
}

CLayoutCell& CTableLayout::AddCell(const RectRecord& rect)
{
    if (m_rows.empty())
        AddRow(rect, false);
    CLayoutCell& cell = m_rows.back().cells.emplace_back();
    cell.rect = rect;
    return cell;
}

CLayoutCell* CTableLayout::GetCurrentCell()
{
    return m_rows.empty() || m_rows.back().cells.empty() ? nullptr : &m_rows.back().cells.back();
}

void CTableLayout::SetScaling(double width, double height)
{
    const auto factor = [](double percent) { return std::isfinite(percent) && percent > 0 ? percent / 100 : 1.0; };
    m_dWidthScale = factor(width);
    m_dHeightScale = factor(height);
}

std::vector<double> CTableLayout::GetColumnWidths() const
{
    std::vector<double> widths;
    for (std::size_t i = 1; i < m_grid.size(); ++i)
        widths.push_back((m_grid[i] - m_grid[i - 1]) * m_dWidthScale);
    return widths;
}

double CTableLayout::GetRowHeight(const CLayoutRow& row) const
{
    return row.height * m_dHeightScale;
}

// Needs at least one edge, or the index would wrap below zero; Arrange sees to that through
// IsWritable.
std::size_t CTableLayout::FindColumn(double x) const
{
    // The boundary nearest to the edge: cells may stray from the grid by rounding.
    const auto after = std::ranges::lower_bound(m_grid, x);
    std::size_t index = static_cast<std::size_t>(after - m_grid.begin());
    // With edges 0, 100 and 200, an x of 130 first finds 200 and steps back to 100, 30 away
    // against 70; 150 is a tie and stays at 200. The size test comes first, so that the end
    // iterator is not read for an x past the last edge.
    if (index == m_grid.size() || (index > 0 && x - m_grid[index - 1] < *after - x))
        --index;
    return index;
}

std::vector<CPlacedCell> CTableLayout::ArrangeRow(const CLayoutRow& row) const
{
    const std::size_t columns = m_grid.size() - 1;
    std::vector<const CLayoutCell*> owner(columns, nullptr);
    std::vector<std::size_t> spans(columns, 0);
    std::vector<bool> taken(columns, false);
    for (const CLayoutCell& cell : row.cells)
    {
        // A merged continuation only says that the spanning cell before it covers its column.
        if (cell.rect.tableRow == 1)
            continue;
        // The last edge starts no column, so a cell found there goes into the last column.
        std::size_t column = std::min(FindColumn(cell.rect.left), columns - 1);
        const bool shows = !cell.paragraphs.empty() || cell.picture;
        // An empty cell gives its column up to one that shows something or continues a merge from above.
        if (taken[column] && (shows || cell.rect.tableCell == 1) && owner[column] && spans[column] == 1 &&
            IsPlaceholder(*owner[column]))
        {
            owner[column] = nullptr;
            taken[column] = false;
        }
        // A cell whose place is taken moves right, if it has something to show; an empty one is left out.
        if (taken[column] && !shows)
            continue;
        while (column < columns && taken[column])
            ++column;
        if (column == columns)
            continue;
        // An explicit span above 1 wins; otherwise the right edge decides. With edges 0, 100, 200
        // and 300, a cell in column 0 that ends at 205 spans 2.
        std::size_t span = cell.rect.tableValue > 1 ? static_cast<std::size_t>(cell.rect.tableValue) : 0;
        if (span == 0)
        {
            const std::size_t right = FindColumn(cell.rect.right);
            span = right > column ? right - column : 1;
        }
        span = std::min(span, columns - column);
        // The span stops at the first taken column, so that cells do not overlap; it is at least
        // 1, since the cell's own column is free.
        std::size_t free = 0;
        while (free < span && !taken[column + free])
            ++free;
        owner[column] = &cell;
        spans[column] = free;
        for (std::size_t i = 0; i < free; ++i)
            taken[column + i] = true;
    }

    std::vector<CPlacedCell> arranged;
    for (std::size_t column = 0; column < columns;)
    {
        if (owner[column])
        {
            arranged.push_back({owner[column], column, spans[column]});
            column += spans[column];
        }
        else
            arranged.push_back({nullptr, column++, 1});
    }
    return arranged;
}

std::vector<std::vector<CPlacedCell>> CTableLayout::Arrange() const
{
    std::vector<std::vector<CPlacedCell>> rows;
    if (!IsWritable())
        return rows;
    for (const CLayoutRow& row : m_rows)
        rows.push_back(ArrangeRow(row));

    const auto continuing = [&rows](std::size_t r, const CPlacedCell& head) -> CPlacedCell*
    {
        // Column and span must both match: a continuation one column wide does not extend a head
        // that spans two.
        for (CPlacedCell& below : rows[r])
            if (below.column == head.column && below.span == head.span && below.cell && below.cell->rect.tableCell == 1)
                return &below;
        return nullptr;
    };
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (CPlacedCell& head : rows[r])
        {
            if (!head.cell || head.continuesAbove || head.cell->rect.tableCell == 1)
                continue;
            std::size_t r2 = r + 1;
            for (CPlacedCell* below; r2 < rows.size() && (below = continuing(r2, head)); ++r2)
                below->continuesAbove = true;
            // A head in row 0 that is continued in rows 1 and 2 leaves r2 at 3, hence a row span
            // of 3.
            head.rowSpan = r2 - r;
        }
    return rows;
}
