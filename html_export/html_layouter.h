// One report page as one HTML table. Every distinct left or right edge of an object is a column boundary and
// every distinct top or bottom edge a row boundary, so that each object takes a whole block of cells. Rectangles
// that are only backgrounds dissolve into cell colours; any other overlap drops the newer object, which is
// reported at the end of the export.
#pragma once

#include "frame/page_info.h"
#include "html_export/objects/html_object.h"
#include "html_export/objects/html_properties.h"

class CArchive;

class CHTMLCell
{
public:
    CHTMLCell() = default;
    CHTMLCell(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
        : m_nLeft(left), m_nTop(top), m_nRight(right), m_nBottom(bottom)
    {
    }

    void SetObject(CHTMLRvObject* object);
    CHTMLRvObject* DetachObject() { return std::exchange(m_pObject, nullptr); }

    void Write(CArchive& archive) const;

    bool IsEmpty() const { return !m_pObject && !m_colorBG.IsSet(); }

    CHTMLPropVAlignment m_vAlign = CHTMLPropVAlignment::Top();
    CHTMLPropColorBG m_colorBG;
    int m_nRowSpan = 0, m_nColSpan = 0;
    double m_dWidthPercent = 0;
    std::int64_t m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;
    bool m_bCovered = false;
    CHTMLRvObject* m_pOwner = nullptr;
    CHTMLCell* m_pAnchor = nullptr;
    CHTMLRvObject* m_pObject = nullptr;
};

/// The cells of one page: row 0 fixes the columns, rows 1 to n are the data rows.
class CHTMLGrid
{
public:
    CHTMLGrid(CExportTypeHTML& exporter, double widthPercent, std::int64_t width, std::int64_t height);

    void SetHeight(std::int64_t height) { m_nHeight = height; }
    bool IsEmpty() const { return m_listRows.empty(); }

    /// The columns between the edges, and the rows; the edges are sorted and begin with 0.
    void Build(const std::vector<std::int64_t>& edgesX, const std::vector<std::int64_t>& edgesY, bool percentaged);

    /// 0 when placed or when it only coloured backgrounds, -1 when dropped for an overlap.
    int PlaceObject(CHTMLRvObject& object);

    /// The first and last column, and row, that the rectangle's edges fall in; -1 where none does.
    std::pair<int, int> FindColumn(const CHTMLRvObjectBase& rect) const;
    std::pair<int, int> FindRow(const CHTMLRvObjectBase& rect) const;

    /// By data row and column, counted from 0.
    CHTMLCell& GetCell(int row, int column) { return m_listRows[static_cast<std::size_t>(row) + 1][column]; }

    void RemoveTrailingEmptyCells();
    void GridDump(const CString& path) const;
    void Write(CArchive& archive) const;

private:
    void Dissolve(CHTMLRvObject& rectangle);
    void ColorCells(const CHTMLRvObject& object, COLORREF color);

    struct CRange
    {
        int firstColumn, lastColumn, firstRow, lastRow;
        bool IsValid() const
        {
            return firstColumn >= 0 && lastColumn >= firstColumn && firstRow >= 0 && lastRow >= firstRow;
        }
    };
    CRange FindRange(const CHTMLRvObjectBase& rect) const;

    CExportTypeHTML& m_exporter;
    double m_dWidthPercent;
    std::int64_t m_nWidth, m_nHeight;
    std::vector<std::vector<CHTMLCell>> m_listRows;
    std::vector<CHTMLCell> m_listRowHeads;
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
