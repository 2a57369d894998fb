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
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
}

int Lookup(const std::unordered_map<double, int>& indexes, double value)
{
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
        while (WriteHeights(sheet))
            SortEdges();
    }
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
        if (width > 0)
        {
            sheet.SetColumnWidth(column, column, width);
            ++column;
        }
    }
}

bool CXLSGrid::WriteHeights(CSheet& sheet)
{
    std::vector<double> addedEdges;
    int row = 0;
    double previous = 0;
    for (std::size_t index = 0; index < m_listRowEdges.size(); ++index)
    {
        const double edge = m_listRowEdges[index];
        double height = ToRowHeight(index == 0 ? edge : edge - previous);
        const double start = index == 0 ? 0 : previous;
        previous = edge;
        if (height <= 0)
            continue;
        if (height <= kTallestRow + kTolerance)
        {
            sheet.SetRowHeight(row++, std::min(height, kTallestRow));
            continue;
        }
        // A row too tall for the sheet becomes several; each full piece adds an edge.
        for (int piece = 1; height > kTallestRow + kTolerance; ++piece)
        {
            sheet.SetRowHeight(row++, kTallestRow);
            height -= kTallestRow;
            addedEdges.push_back(start + piece * kTallestRow / (m_dHeightPercentage * 0.034));
        }
        sheet.SetRowHeight(row++, height - kLastPieceShortening);
    }
    m_listRowEdges.insert(m_listRowEdges.end(), addedEdges.begin(), addedEdges.end());
    return !addedEdges.empty();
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
