// The spreadsheet exporter's document: the objects' edges make a grid, and their queued items become its cells.
//
//     objects: AddColumnEdge, AddRowEdge, QueueItem
//     at the end of a sheet: CXLSGrid::Write, CXLSDocument::WriteItems, (a sheet per page) CXLSGrid::Reset
#pragma once

#include "components/spreadsheet/book.h"
#include "data_exports/spreadsheet/xls_format_keys.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <variant>

class CExportTypeXLS;

/// Column and row edges in mm, and the grid indexes that they become.
class CXLSGrid
{
public:
    CXLSGrid() { Reset(); }

    void AddColumnEdge(double x) { m_listColumnEdges.push_back(x); }
    void AddRowEdge(double y)
    {
        m_listRowEdges.push_back(y);
        m_dLowestRowEdge = std::max(m_dLowestRowEdge, y);
    }

    /// The largest row edge, found without sorting the edges.
    std::optional<double> GetLowestRowEdge() const
    {
        return m_listRowEdges.empty() ? std::nullopt : std::optional(m_dLowestRowEdge);
    }

    /// Sorts the edges, writes the widths and heights (not for a data-only sheet) and indexes the edges.
    void Write(CSheet& sheet, bool onlyTableData);

    /// Back to the one edge at 0.
    void Reset();

    /// -1 for a value that is not an edge.
    int ColumnIndex(double x) const;
    int RowIndex(double y) const;

    void SortEdges();

    double m_dWidthPercentage = 100.0, m_dHeightPercentage = 100.0;

    /// From mm to the sheet's units.
    double ToColumnWidth(double millimetres) const
    {
        return millimetres * m_dWidthPercentage / 100 / kMillimetresPerCharacter;
    }
    double ToRowHeight(double millimetres) const { return millimetres * m_dHeightPercentage * 0.034; }

private:
    void WriteWidths(CSheet& sheet) const;
    /// A row gap taller than a sheet's row becomes rows of the tallest height and a last, shorter one; each piece
    /// adds an edge. Answers the edges at which the last pieces start.
    std::unordered_set<double> CutTallGaps();
    void WriteHeights(CSheet& sheet);
    void BuildIndexMaps();

    std::vector<double> m_listColumnEdges, m_listRowEdges;
    double m_dLowestRowEdge = 0;
    std::unordered_map<double, int> m_mapColumnIndexes, m_mapRowIndexes;
};

/// An empty marker: it only counts for progress.
struct CEmptyItem
{
};

using CXLSItem = std::variant<TextItem, PictureRecord, RectRecord, LineRecord, CEmptyItem>;

/// The kind numbers of the queued items.
namespace ItemKind
{
constexpr int Text = 1;
constexpr int Picture = 2;
constexpr int Frame = 3;
constexpr int Line = 4;
constexpr int Empty = 6;
} // namespace ItemKind

class CXLSDocument
{
public:
    CXLSDocument(CExportTypeXLS& owner, CString title);
    CXLSDocument(const CXLSDocument&) = delete;
    CXLSDocument& operator=(const CXLSDocument&) = delete;

    const CString& GetTitle() const { return m_sTitle; }
    CXLSGrid& GetGrid() { return m_grid; }

    void AddColumnEdge(double x) { m_grid.AddColumnEdge(x); }
    void AddRowEdge(double y) { m_grid.AddRowEdge(y); }
    void QueueItem(CXLSItem item) { m_listItems.push_back(std::move(item)); }

    /// Page breaks, then the items in queue order. False when the progress sink asked to stop; the queue is empty
    /// afterwards in any case. Throws CException when the book's format cannot hold the content.
    bool WriteItems(CSheet& sheet);

private:
    struct CCellRange
    {
        int firstColumn, endColumn, firstRow, endRow; ///< the ends are exclusive
    };

    /// A text's cell format is shared only with cells whose borders it keeps.
    struct CCellFormatEntry
    {
        CellFormatKey key;
        std::array<CBorder, 4> borders;
    };
    struct CCellFormatEntryHash
    {
        std::size_t operator()(const CCellFormatEntry& entry) const;
    };
    struct CCellFormatEntryEquals
    {
        bool dataOnly;
        bool operator()(const CCellFormatEntry& a, const CCellFormatEntry& b) const;
    };

    bool WritePageBreaks(CSheet& sheet);
    CCellRange GetCellRange(double x0, double y0, double x1, double y1) const;
    void WriteFrameItem(CSheet& sheet, const RectRecord& frame);
    void WriteLineItem(CSheet& sheet, const LineRecord& line);
    void WritePictureItem(CSheet& sheet, const PictureRecord& picture);
    void MergeCells(CSheet& sheet, const CCellRange& range, const RectRecord* precedingFrame);
    int GetFrameFormat(const FrameRecord& record, const std::function<int()>& makeFormat);

    // Text cells (xls_text_cells.cpp).
    void WriteTextItem(CSheet& sheet, const TextItem& item, const RectRecord* precedingFrame);
    /// Whether the text goes in as a number, and which; the key gets the number format it goes in with.
    bool ConvertNumber(const TextItem& item, CellFormatKey& key, double& value);
    bool ReadNumber(const TextItem& item, CellFormatKey& key, double& value);
    int FindNumFormat(CStringView text);
    int GetFont(const TextItem& item);
    int MakeTextFormat(const TextItem& item, const CellFormatKey& key, int existing);

    bool IsOnlyTableData() const;
    bool ReportProgress(std::int64_t done, std::int64_t total, int share) const;

    CExportTypeXLS& m_owner;
    CBook& m_book;
    CString m_sTitle;
    CXLSGrid m_grid;
    std::vector<CXLSItem> m_listItems;
    std::unordered_map<CString, int> m_mapNumberFormats;
    std::unordered_map<CString, int> m_mapFonts;
    std::unordered_map<FrameRecord, int, CFrameRecordHash> m_mapFrameFormats;
    std::unordered_map<CCellFormatEntry, int, CCellFormatEntryHash, CCellFormatEntryEquals> m_mapCellFormats;
};
