// A table as the exporters send it, and as both formats need it: every row covering every grid column exactly once.
#pragma once

#include "components/export_assembly/content.h"

#include <memory>

/// A picture file, placed into a cell.
struct CCellPicture
{
    std::u16string path;
    double width = 0, height = 0; ///< in the unit of the record
};

struct CLayoutCell
{
    RectRecord rect{};
    std::vector<CParagraph> paragraphs;
    std::optional<CCellPicture> picture;
    VerticalAlignment alignment = VerticalAlignment::Top;
};

struct CLayoutRow
{
    double height = 0; ///< 1/1000 mm
    bool isExact = false;
    std::vector<CLayoutCell> cells; ///< as they came
};

/// A cell in its place on the grid.
struct CPlacedCell
{
    const CLayoutCell* cell = nullptr; ///< none for a gap that the row left open
    std::size_t column = 0, span = 1;
    std::size_t rowSpan = 1; ///< rows that it covers from here on, itself included
    bool continuesAbove = false;
};

/// Collects one table. Cells are put where their left edge lies on the grid, so that no row lacks or repeats a
/// column whatever order and spans they come in; vertical merges hold only where the rows below continue them.
class CTableLayout
{
public:
    explicit CTableLayout(const RectRecord& rect) : m_rect(rect) {}

    /// Ascending column boundaries in 1/1000 mm; anything else is sorted and freed of repeats.
    void SetGrid(std::span<const double> edges);
    void AddRow(const RectRecord& rect, bool isExact);

    /// Cells before the first row open one.
    CLayoutCell& AddCell(const RectRecord& rect);

    /// The cell that content goes to, if any.
    CLayoutCell* GetCurrentCell();

    void SetScaling(double width, double height);

    bool IsWritable() const { return m_grid.size() >= 2 && !m_rows.empty(); }
    const RectRecord& GetRect() const { return m_rect; }

    /// Column widths, scaled, in 1/1000 mm.
    std::vector<double> GetColumnWidths() const;
    double GetRowHeight(const CLayoutRow& row) const;
    const std::vector<CLayoutRow>& GetRows() const { return m_rows; }

    /// Row by row, each the cells in column order.
    std::vector<std::vector<CPlacedCell>> Arrange() const;

private:
    std::size_t FindColumn(double x) const;
    std::vector<CPlacedCell> ArrangeRow(const CLayoutRow& row) const;

    RectRecord m_rect{};

    std::vector<double> m_grid;
    std::vector<CLayoutRow> m_rows;
    double m_dWidthScale = 1, m_dHeightScale = 1;
};
