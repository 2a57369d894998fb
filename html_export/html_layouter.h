// One report page as one HTML table. Every distinct left or right edge of an object is a column boundary and
// every distinct top or bottom edge a row boundary, so that each object takes a whole block of cells. Rectangles
// that are only backgrounds dissolve into cell colours; any other overlap drops the newer object, which is
// reported at the end of the export.
#pragma once

#include "frame/page_info.h"
#include "html_export/objects/html_object.h"
#include "html_export/objects/html_properties.h"

#include <functional>

class CArchive;

/// One cell of the table as it is written: a column of the column row, a row's descriptor, or a data cell.
class CHTMLCell
{
public:
    CHTMLCell() = default;
    CHTMLCell(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
        : m_nLeft(left), m_nTop(top), m_nRight(right), m_nBottom(bottom)
    {
    }

    void Write(CArchive& archive) const;

    CHTMLPropVAlignment m_vAlign = CHTMLPropVAlignment::Top();
    CHTMLPropColorBG m_colorBG;
    int m_nRowSpan = 0, m_nColSpan = 0;
    double m_dWidthPercent = 0;
    std::int64_t m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;
    CHTMLRvObject* m_pObject = nullptr;
};

/// The cells of one page: row 0 fixes the columns, rows 1 to n are the data rows.
///
/// A page of scattered objects has many more cells than objects, so the cells are not kept one by one: the grid
/// holds each placed object's block of cells and each range of cells that took a background colour, and makes a
/// row's cells from them when it is dumped or written. Memory grows with the objects, not with the cells.
class CHTMLGrid
{
public:
    CHTMLGrid(CExportTypeHTML& exporter, double widthPercent, std::int64_t width, std::int64_t height);

    void SetHeight(std::int64_t height) { m_nHeight = height; }
    bool IsEmpty() const { return m_listColumns.empty() && m_listRowHeads.empty(); }

    /// The columns between the edges, and the rows; the edges are sorted and begin with 0.
    void Build(const std::vector<std::int64_t>& edgesX, const std::vector<std::int64_t>& edgesY, bool percentaged);

    /// 0 when placed or when it only coloured backgrounds, -1 when dropped for an overlap.
    int PlaceObject(CHTMLRvObject& object);

    /// The first and last column, and row, that the rectangle's edges fall in; -1 where none does.
    std::pair<int, int> FindColumn(const CHTMLRvObjectBase& rect) const;
    std::pair<int, int> FindRow(const CHTMLRvObjectBase& rect) const;

    /// Each data row ends with its last cell that holds an object or has a colour; its first cell always stays.
    void RemoveTrailingEmptyCells();
    void GridDump(const CString& path) const;
    void Write(CArchive& archive) const;

private:
    /// Columns and data rows, counted from 0.
    struct CRange
    {
        int firstColumn, lastColumn, firstRow, lastRow;
        bool IsValid() const
        {
            return firstColumn >= 0 && lastColumn >= firstColumn && firstRow >= 0 && lastRow >= firstRow;
        }
    };

    /// An object's cells: the object in the top-left one, the others covered by it.
    struct CBlock
    {
        CRange range;
        CHTMLRvObject* object; ///< none once a later object dissolved it
        bool bottomAligned;
    };

    /// Cells that took a background colour; where ranges meet, the later one counts.
    struct CColouring
    {
        CRange range;
        COLORREF color;
    };

    /// What the cells of one data row are, column by column: the block that covers or holds each (-1: none), and
    /// the latest colouring that reaches it (-1: none).
    struct CRowCells
    {
        std::vector<int> blocks, colourings;
    };

    static constexpr int kNone = -1;

    CRange FindRange(const CHTMLRvObjectBase& rect) const;
    CHTMLRvObject* FindConflict(const CRange& range) const;
    void Occupy(const CRange& range, CHTMLRvObject& object);
    void Dissolve(CHTMLRvObject& rectangle);
    void ColorCells(const CRange& range, COLORREF color);

    /// Calls `visit` with each data row's cells, from the first row on.
    void ForEachRow(const std::function<void(int row, const CRowCells& cells)>& visit) const;
    CHTMLCell MakeCell(int row, int column, const CRowCells& cells) const;
    void WriteDataRow(CArchive& archive, int row, const CRowCells& cells) const;

    CExportTypeHTML& m_exporter;
    double m_dWidthPercent;
    std::int64_t m_nWidth, m_nHeight;
    std::vector<CHTMLCell> m_listColumns;  ///< row 0
    std::vector<CHTMLCell> m_listRowHeads; ///< one per data row, with its top and bottom
    std::vector<CBlock> m_listBlocks;
    std::vector<std::vector<int>> m_listRowBlocks; ///< per data row, its blocks from left to right
    std::vector<CColouring> m_listColourings;      ///< in the order they were made
    std::vector<int> m_listRowLengths;             ///< per data row, the cells that are written
};

class CHTMLLayouter
{
public:
    explicit CHTMLLayouter(CExportTypeHTML& exporter) : m_exporter(exporter) {}

    /// Takes the object; none is ignored.
    void Add(std::unique_ptr<CHTMLRvObject> object);

    void Layout(const CPageInfo& page);

    /// Once the page is written: the objects whose picture files it did not write.
    std::vector<const CHTMLRvObject*> GetUnwrittenPictures() const;
    void Write(CArchive& archive) const;

private:
    CExportTypeHTML& m_exporter;
    std::vector<std::int64_t> m_listEdgesX, m_listEdgesY;
    std::vector<std::unique_ptr<CHTMLRvObject>> m_listObjects;
    std::unique_ptr<CHTMLGrid> m_pGrid;
    CPageInfo m_pageInfo;
};
