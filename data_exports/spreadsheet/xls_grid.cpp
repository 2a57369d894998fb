/*
 * Turns the registered edges of items into the columns and rows of a sheet. The edges gather in
 * two lists that start out with 0; Write sorts them, sets widths and heights from the gaps between
 * neighbours, and then maps each edge to its place in its list. ColumnIndex and RowIndex answer
 * from those maps, so they need Write to have run first.
 */
#include "data_exports/spreadsheet/xls_document.h"

namespace
{
/// The tallest row that spreadsheet programs take, in points.
constexpr double kTallestRow = 409.5;

/// What rounding may add to a piece that was cut to the tallest height.
constexpr double kTolerance = 1e-6;

/// The last piece of a cut row is drawn a little shorter.
constexpr double kLastPieceShortening = 10.0;

void SortUnique(std::vector<double>& edges)
{
    std::sort(edges.begin(), edges.end());
    // Only identical values merge; edges that differ by a rounding error stay apart and form a gap
    // of their own.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
}

int Lookup(const std::unordered_map<double, int>& indexes, double value)
{
    // The key is compared exactly, so a position must be the very value that was registered; any
    // other gives -1.
    const auto found = indexes.find(value);
    return found == indexes.end() ? -1 : found->second;
}
} // namespace

void CXLSGrid::Reset()
{
    m_listColumnEdges.assign(1, 0.0);
    m_listRowEdges.assign(1, 0.0);
    m_dLowestRowEdge = 0;
    m_mapColumnIndexes.clear();
    m_mapRowIndexes.clear();
}

void CXLSGrid::SortEdges()
{
    SortUnique(m_listColumnEdges);
    SortUnique(m_listRowEdges);
}

void CXLSGrid::Write(CSheet& sheet, bool onlyTableData)
{
    SortEdges();
    if (!onlyTableData)
    {
        WriteWidths(sheet);
        WriteHeights(sheet);
    }
    // This comes last because cutting tall rows adds row edges, which shifts the indexes of the
    // edges below them.
    BuildIndexMaps();
}

void CXLSGrid::WriteWidths(CSheet& sheet) const
{
    int column = 0;
    double previous = 0;
    for (std::size_t index = 0; index < m_listColumnEdges.size(); ++index)
    {
        const double edge = m_listColumnEdges[index];
        const double width = ToColumnWidth(index == 0 ? edge : edge - previous);
        previous = edge;
        // The edge at 0 makes no gap and uses up no column: edges 0, 20 and 50 give column 0 the
        // width of 20 and column 1 that of 30.
        if (width > 0)
        {
            sheet.SetColumnWidth(column, column, width);
            ++column;
        }
    }
}

// Splits the gaps that are too tall for one row and returns the edges at which their last pieces
// start. A gap of 1000 points gets edges at 409.5 and 819 points from its start; the second is
// returned, since the remaining 181 points begin there.
std::unordered_set<double> CXLSGrid::CutTallGaps()
{
    std::vector<double> addedEdges;
    std::unordered_set<double> lastPieces;
    double previous = 0;
    for (std::size_t index = 0; index < m_listRowEdges.size(); ++index)
    {
        const double edge = m_listRowEdges[index];
        const double start = index == 0 ? 0 : previous;
        previous = edge;
        double height = ToRowHeight(edge - start);
        if (height <= kTallestRow + kTolerance)
            continue;
        double pieceEdge = start;
        for (int piece = 1; height > kTallestRow + kTolerance; ++piece)
        {
            height -= kTallestRow;
            // Measured from the start of the gap, not from the previous piece, so that rounding
            // does not add up. The division turns points back into the unit of the edges.
            pieceEdge = start + piece * kTallestRow / ToRowHeight(1);
            addedEdges.push_back(pieceEdge);
        }
        lastPieces.insert(pieceEdge);
    }
    m_listRowEdges.insert(m_listRowEdges.end(), addedEdges.begin(), addedEdges.end());
    SortUnique(m_listRowEdges);
    return lastPieces;
}

void CXLSGrid::WriteHeights(CSheet& sheet)
{
    const std::unordered_set<double> lastPieces = CutTallGaps();
    int row = 0;
    double previous = 0;
    for (std::size_t index = 0; index < m_listRowEdges.size(); ++index)
    {
        const double edge = m_listRowEdges[index];
        const double start = index == 0 ? 0 : previous;
        previous = edge;
        // Computed anew from the edges, a full piece can come out slightly above the tallest
        // height, hence the std::min below.
        const double height = ToRowHeight(edge - start);
        if (height <= 0)
            continue;
        // The last piece of a cut gap is drawn a little shorter; one that is then no height at all keeps the
        // sheet's default height.
        sheet.SetRowHeight(row++,
                           lastPieces.contains(start) ? height - kLastPieceShortening : std::min(height, kTallestRow));
    }
}

void CXLSGrid::BuildIndexMaps()
{
    m_mapColumnIndexes.clear();
    m_mapRowIndexes.clear();
    for (std::size_t index = 0; index < m_listColumnEdges.size(); ++index)
        m_mapColumnIndexes.emplace(m_listColumnEdges[index], static_cast<int>(index));
    for (std::size_t index = 0; index < m_listRowEdges.size(); ++index)
        m_mapRowIndexes.emplace(m_listRowEdges[index], static_cast<int>(index));
}

int CXLSGrid::ColumnIndex(double x) const
{
    return Lookup(m_mapColumnIndexes, x);
}

int CXLSGrid::RowIndex(double y) const
{
    return Lookup(m_mapRowIndexes, y);
}
