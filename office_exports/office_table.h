// Report tables as real tables: a grid of the distinct cell edges, a row per line, and rows that fill the gaps the
// report leaves between lines, so that the table keeps the report's vertical layout.
#pragma once

#include "office_exports/office_objects.h"

#include <map>

class COfficeTable;
class COfficeTableLine;

class COfficeTableCell
{
public:
    COfficeTableCell(COfficeTable& table, const CPropertyNode& node, std::size_t column, int rowNumber, int tableIndex);

    bool IsVisible() const { return m_bVisible; }
    bool HasContent() const { return m_pContent != nullptr; }
    bool HasDrawing() const { return m_pContent && m_pContent->IsDrawing(); }
    const CRect& GetRect() const { return m_rect; }
    int GetType() const { return m_nType; }
    std::int64_t GetFixedHeight() const { return m_nFixedHeight; }
    const CCellSide& GetTopSide() const { return m_sides[1]; }

    /// A cell over several rows of a crosstab keeps only its first here; the rows below continue it.
    void CutToFirstRow();

    /// Sends the cell into the row that is open, with the placeholders and merges before and after it; answers
    /// whether it took a place in the row.
    bool Write(const CRect& row, bool isFirst, bool isGantt);

    /// Empty cells over the grid columns from `firstColumn` to before `endColumn`; the first takes `left`.
    void SendPlaceholders(std::size_t firstColumn, std::size_t endColumn, const CRect& row, const CCellSide* left);

private:
    /// The first grid column that the cell takes and the one after its last; none when it takes no column.
    std::optional<std::pair<std::size_t, std::size_t>> FindColumns() const;
    void FillSides(RectRecord& record) const;
    /// Answers the column after the merged cell that it sends, else 0.
    std::size_t SendVerticalContinuation(const RectRecord& built);

    COfficeTable& m_table;
    CPropertyNode m_node;
    std::size_t m_nColumn;
    int m_nRowNumber, m_nTableIndex;
    std::unique_ptr<COfficeRvObject> m_pContent;
    bool m_bVisible;
    int m_nSpanVertical, m_nType;
    std::int64_t m_nFixedHeight;
    CRect m_rect;
    CCellSide m_sides[4]; ///< left, top, right, bottom
    int m_spacings[4];    ///< left, top, right, bottom; -1 when absent
    bool m_bPattern;
    COLORREF m_crBackground;
};

class COfficeTableLine
{
public:
    COfficeTableLine(COfficeTable& table, const CPropertyNode& node, int rowNumber);

    bool HasContent() const;
    bool HasDrawing() const;
    /// Where the row lies: the line without its outer spacing.
    CRect GetRowRect() const;
    const CRect& GetRect() const { return m_rect; }
    bool IsGanttOrChart() const;
    bool IsFooter() const { return m_nLineType == LineType::Footer; }
    bool IsGroupFooter() const { return m_nLineType == LineType::GroupFooter; }
    int GetTopSpacing() const { return m_nSpacingTop; }
    const std::vector<std::unique_ptr<COfficeTableCell>>& Cells() const { return m_cells; }

    /// Writes the line's row and whatever stands between it and its neighbours; `next` is the line after it.
    void Write(const COfficeTableLine* next);

private:
    /// The gap that the line leaves after the one before it.
    void SendGapBefore(const CRect& row);
    void SendLabelPlaceholders(const CRect& row);
    void SendCells(const CRect& row, std::int64_t& lastRight, std::int64_t& lowestBottom);
    void SendSpacerRows(const CRect& row, const COfficeTableLine* next, bool before);

    COfficeTable& m_table;
    CPropertyNode m_node;
    int m_nRowNumber;
    std::vector<std::unique_ptr<COfficeTableCell>> m_cells;
    CRect m_rect;
    int m_nSpacingTop, m_nSpacingBottom;
    bool m_bStriped;
    COLORREF m_crStripe;
    CString m_sType;
    int m_nLineType;
    int m_nTableIndex;
};

class COfficeTable final : public COfficeRvObject
{
public:
    /// `grid` holds the boundaries that a table before it left, to which this one adds its own.
    COfficeTable(COfficeExporter& owner, const CPropertyNode& node, bool inCell, CCoordinateList grid = {});

    void Write() override;

    COfficeExporter& GetOffice() const { return m_office; }
    const COfficeTableRules& Rules() const { return m_office.GetTableRules(); }
    const CCoordinateList& GetGrid() const { return m_grid; }
    int GetHandle() const { return m_nHandle; }
    bool IsCrosstab() const { return m_bCrosstab; }
    std::size_t FindColumn(std::int64_t x) const;
    std::size_t GetColumnCount() const { return m_grid.X().size() - 1; }
    std::int64_t GetLeftEdge() const { return m_nLeft; }

    /// A row with one cell merged over every column; each column's bottom border is the top border of the cell of
    /// `borders` above it, when there is one.
    void SendMergedRow(std::int64_t left, std::int64_t right, std::int64_t top, std::int64_t bottom,
                       const COfficeTableLine* borders = nullptr);

    /// What the rows written so far took up of the table's height, for the spacers that still fit.
    struct CRowState
    {
        double height = 0;         ///< the table's
        double lastBottom = 0;     ///< of the row written last
        double pendingSpacing = 0; ///< below the row written last
        double accumulatedHeight = 0;
    };
    CRowState& RowState() { return m_rows; }

    /// The vertical spans of crosstab cells, by the column and row where they start.
    struct CSpan
    {
        int rowCount = 0;
        int remaining = 0;
        int tableIndex = 0;
        CRect rect;
        RectRecord sides{}; ///< the frame of the spanning cell, for the cells that continue it
    };
    using CSpanKey = std::pair<std::size_t, int>;
    std::map<CSpanKey, CSpan>& Spans() { return m_mapSpans; }

    /// The rows of crosstab labels, by "TableIndex": the row after the last label line of that index.
    std::map<int, int>& LabelRows() { return m_mapLabelRows; }

private:
    /// The lines one after another, with the rows that fill the gaps between them where the format wants them.
    void WriteLines();

    std::vector<std::unique_ptr<COfficeTableLine>> m_lines;
    CCoordinateList m_grid;
    std::map<CSpanKey, CSpan> m_mapSpans;
    std::map<int, int> m_mapLabelRows;
    CRowState m_rows;
    int m_nHandle = 0;
    std::int64_t m_nLeft = 0;
    bool m_bCrosstab = false;
};
