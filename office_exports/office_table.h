// Report tables as real tables: a grid of the distinct cell edges, a row per line, and rows that fill the gaps the
// report leaves between lines, so that the table keeps the report's vertical layout.
#pragma once

#include "office_exports/office_objects.h"

#include <map>

class COfficeTable;

class COfficeTableCell
{
public:
    COfficeTableCell(COfficeTable& table, const CPropertyNode& node, std::size_t column, int tableIndex);

    bool IsVisible() const { return m_bVisible; }
    bool HasContent() const { return m_pContent != nullptr; }
    bool HasDrawing() const { return m_pContent && m_pContent->IsDrawing(); }
    const CRect& GetRect() const { return m_rect; }
    int GetType() const { return m_nType; }
    std::int64_t GetFixedHeight() const { return m_nFixedHeight; }

    /// Sends the cell into the row that is open, with the placeholders and merges before and after it.
    void Write(const CRect& row, bool isFirst, bool isGantt);

private:
    friend class COfficeTableLine;

    void FillSides(RectRecord& record) const;
    void SendPlaceholders(std::size_t firstColumn, std::size_t endColumn, const CRect& row, const CCellSide* left);
    /// Answers the column after the merged cell that it sends, else 0.
    std::size_t SendVerticalContinuation(const CRect& row);

    COfficeTable& m_table;
    CPropertyNode m_node;
    std::size_t m_nColumn;
    int m_nTableIndex;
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
    bool IsGanttOrChart() const;
    const std::vector<std::unique_ptr<COfficeTableCell>>& Cells() const { return m_cells; }

    void Write();

private:
    COfficeTable& m_table;
    CPropertyNode m_node;
    int m_nRowNumber;
    std::vector<std::unique_ptr<COfficeTableCell>> m_cells;
    CRect m_rect;
    int m_nSpacingTop, m_nSpacingBottom;
    bool m_bStriped;
    COLORREF m_crStripe;
    CString m_sType;
};

class COfficeTable final : public COfficeRvObject
{
public:
    /// `grid` holds the boundaries that a table before it left, to which this one adds its own.
    COfficeTable(COfficeExporter& owner, const CPropertyNode& node, bool inCell, CCoordinateList grid = {});

    void Write() override;

    COfficeExporter& GetOffice() const { return m_office; }
    const CCoordinateList& GetGrid() const { return m_grid; }
    int GetHandle() const { return m_nHandle; }
    bool IsCrosstab() const { return m_bCrosstab; }
    std::size_t FindColumn(std::int64_t x) const;
    std::size_t GetColumnCount() const { return m_grid.X().size() - 1; }

    /// A row with one cell over every column, for the gaps between lines.
    void SendFillerRow(std::int64_t top, std::int64_t bottom);

    /// The vertical spans of crosstab cells, by column: until when, with which frame.
    struct CSpan
    {
        int remaining = 0;
        int tableIndex = 0;
        std::int64_t left = 0, right = 0;
        RectRecord record{};
    };
    std::map<std::size_t, CSpan>& Spans() { return m_mapSpans; }

private:
    std::vector<std::unique_ptr<COfficeTableLine>> m_lines;
    CCoordinateList m_grid;
    std::map<std::size_t, CSpan> m_mapSpans;
    int m_nHandle = 0;
    bool m_bCrosstab = false;
};
