/*
 * Writes a report table as a stream of calls to the exporter: table, column grid, then row after
 * row, with the cells of a row from left to right and content or a dummy after each cell.
 * Constructing the table builds its lines and their cells, which register vertical spans and label
 * rows in the table. COfficeTable::Write then builds the grid from the edges of the visible cells,
 * and the lines use it to find columns. The row state in the table carries heights and spacing
 * from one line to the next, so lines must be written in order. The exporter's Rules() switch
 * between ways of filling gaps, merging columns and drawing borders.
 */
#include "office_exports/office_table.h"

#include "platform/text.h"

namespace
{
// The order matches kLeft to kBottom, which index the cell's sides and spacings. The record's side
// fields have indexes of their own, and FillSides maps one to the other.
constexpr CStringView kSides[] = {u"Left", u"Top", u"Right", u"Bottom"};
constexpr int kLeft = 0, kTop = 1, kRight = 2, kBottom = 3;

// Builds the path of a frame property: Left and Type give Frame/Left/Type.
CString SideKey(CStringView side, CStringView name)
{
    return u"Frame/" + CString(side) + u"/" + CString(name);
}

// The arguments run left, right, top, bottom, while the CRect initialisers in this file run left,
// top, right, bottom. With four doubles a mix-up compiles without a word. The values go into the
// record as they are, without ToUnit.
RectRecord MakeCellRecord(double left, double right, double top, double bottom)
{
    RectRecord record;
    InitRectRecord(record);
    record.left = left;
    record.right = right;
    record.top = top;
    record.bottom = bottom;
    return record;
}

void CopySides(const RectRecord& from, RectRecord& to)
{
    std::ranges::copy(from.sideLineType, to.sideLineType);
    std::ranges::copy(from.sideWidth, to.sideWidth);
    std::ranges::copy(from.sideColor, to.sideColor);
}
} // namespace

// The column is the cell's index within its line, not a column of the grid. Together with the row
// number it is the key under which a vertical span is registered and later found.
COfficeTableCell::COfficeTableCell(COfficeTable& table, const CPropertyNode& node, std::size_t column, int rowNumber,
                                   int tableIndex)
    : m_table(table), m_node(node), m_nColumn(column), m_nRowNumber(rowNumber), m_nTableIndex(tableIndex)
{
    const CPropertyNode standard(node, kStandardProperties), typeDependent(node, kTypeDependentProperties);
    m_bVisible = node.GetBool(u"Visible", true);
    m_nSpanVertical = node.GetInt(u"Span.Vertical", -1);
    m_nType = node.GetInt(u"Type");
    m_nFixedHeight = typeDependent.GetInt(u"FixedHeight.SCM", -1);
    m_rect = standard.GetRect(u"Rect.SCM");
    for (int i = 0; i < 4; ++i)
    {
        // -1 marks a missing width. The side then counts as absent, and neither FillSides nor a
        // merged row draws it.
        const int width = standard.GetInt(SideKey(kSides[i], u"Width.SCM").c_str(), -1);
        m_sides[i] = {width != -1, static_cast<double>(width), standard.GetInt(SideKey(kSides[i], u"Type").c_str()),
                      standard.GetColor(SideKey(kSides[i], u"Color").c_str(), kBlack)};
        m_spacings[i] = standard.GetInt(SideKey(kSides[i], u"Spacing.SCM").c_str(), -1);
    }
    m_bPattern = typeDependent.GetInt(u"PatternBG") != 0;
    m_crBackground = typeDependent.GetColor(u"ColorBG", kWhite);
    // The true marks the object as a cell's content, which MakeWritten does not write at once; it
    // is sent from Write, after its cell. A cell without standard properties gets no content.
    if (standard.Exists())
        m_pContent = table.GetOffice().CreateRvObject(node, true, standard.GetInt(u"Alignment.Vertical"));
    // Both counters start at the number of rows. As long as they are equal, the spanning cell
    // itself has not been passed yet; SendVerticalContinuation relies on that.
    if (m_nSpanVertical > 1)
        m_table.Spans().try_emplace({column, rowNumber},
                                    COfficeTable::CSpan{m_nSpanVertical, m_nSpanVertical, tableIndex, m_rect});
}

void COfficeTableCell::FillSides(RectRecord& record) const
{
    const COfficeExporter& owner = m_table.GetOffice();
    const std::pair<int, int> sides[] = {
        {kLeft, kLeftSide}, {kTop, kTopSide}, {kRight, kRightSide}, {kBottom, kBottomSide}};
    for (const auto& [side, field] : sides)
        if (m_sides[side].present)
            owner.FillCellSide(m_sides[side], record.sideLineType[field], record.sideWidth[field],
                               record.sideColor[field]);
}

// Shortens a spanning cell to its first row, since the rows below are sent as continuations. With
// row edges 0, 100, 200, 300, a cell from 0 to 300 and a span of 3, upper_bound gives the end of
// the list, and three steps back lie at 100. The cut never exceeds the grid rows the cell really
// covers, so the step back stays below the cell's top edge in the list. A cut of 1 changes
// nothing.
void COfficeTableCell::CutToFirstRow()
{
    if (m_nSpanVertical <= 0 || !m_pContent)
        return;
    const auto& edges = m_table.GetGrid().Y();
    const auto top = std::ranges::lower_bound(edges, m_rect.top);
    const auto bottom = std::ranges::upper_bound(edges, m_rect.bottom);
    const auto rows = std::max<std::ptrdiff_t>(0, bottom - top - 1);
    const auto cut = std::min<std::ptrdiff_t>(m_nSpanVertical, rows);
    if (cut > 1)
        m_rect.bottom = *(bottom - cut);
}

// Sends an empty cell for each grid column from firstColumn up to, but not including, endColumn.
// As the right edge is read at column + 1, endColumn must not exceed the index of the last edge.
// It uses nothing of the cell but its table, so any cell of a line can serve. The left side, when
// given, is drawn on the first placeholder only.
void COfficeTableCell::SendPlaceholders(std::size_t firstColumn, std::size_t endColumn, const CRect& row,
                                        const CCellSide* left)
{
    COfficeExporter& owner = m_table.GetOffice();
    const auto& edges = m_table.GetGrid().X();
    for (std::size_t column = firstColumn; column < endColumn; ++column)
    {
        RectRecord record = MakeCellRecord(edges[column], edges[column + 1], static_cast<double>(row.top),
                                           static_cast<double>(row.bottom));
        record.tableValue = 1;
        if (left && column == firstColumn)
            owner.FillCellSide(*left, record.sideLineType[kLeftSide], record.sideWidth[kLeftSide],
                               record.sideColor[kLeftSide]);
        owner.SendCell(m_table.GetHandle(), record);
        owner.SendDummyToCell();
    }
}

// Sends the cell that continues a span from above and returns the grid column where that span
// ends, from which placeholders may start. 0 means that nothing was sent.
std::size_t COfficeTableCell::SendVerticalContinuation(const RectRecord& built)
{
    // The span that covers this cell is the nearest one that starts in its column at or above its row.
    auto& spans = m_table.Spans();
    // Keys sort by column, then row. With spans in column 0 at rows 3 and 7, row 5 finds the one
    // at 7 and steps back to the one at 3. The check on the column rejects a step into another
    // column's spans.
    auto found = spans.upper_bound({m_nColumn, m_nRowNumber});
    if (found == spans.begin() || (--found)->first.first != m_nColumn)
        return 0;
    COfficeTable::CSpan& span = found->second;
    // A span counts only for cells with the same table index, even where column and row would fit.
    if (span.tableIndex != m_nTableIndex)
        return 0;
    if (span.remaining == span.rowCount)
    {
        // The spanning cell itself: its frame goes on to the cells that continue it.
        --span.remaining;
        CopySides(built, span.sides);
        return 0;
    }
    if (span.remaining <= 0)
    {
        // The span stays in the map, so later rows of the column still find it; a value of 0 or
        // less keeps them from being treated as covered.
        span.remaining = -1;
        return 0;
    }
    RectRecord record = MakeCellRecord(static_cast<double>(span.rect.left), static_cast<double>(span.rect.right),
                                       static_cast<double>(span.rect.top), static_cast<double>(span.rect.bottom));
    CopySides(span.sides, record);
    // The same mark that Write sets on a cell whose vertical span is 0: it belongs to the cell
    // above.
    record.tableCell = 1;
    m_table.GetOffice().SendCell(m_table.GetHandle(), record);
    m_table.GetOffice().SendDummyToCell();
    --span.remaining;
    return m_table.FindColumn(span.rect.right);
}

// Gives the cell's columns as a half-open range: with edges 0, 100, 200, 300, a cell from 100 to
// 300 gets 1 and 3.
std::optional<std::pair<std::size_t, std::size_t>> COfficeTableCell::FindColumns() const
{
    // A cell without width, or one that starts at the grid's last boundary (a covered text beside the cell that
    // spans over it), has no column of its own to stand in.
    const std::size_t first = m_table.FindColumn(m_rect.left);
    if (m_rect.Width() <= 0 || first >= m_table.GetColumnCount())
        return std::nullopt;
    // Edges of invisible cells are not in the grid, so both sides can land on the same index: 20
    // and 80 in a grid of 0, 100, 200 both give 1. The minimum of one column turns this into 1 and
    // 2.
    return std::pair{first, std::max(m_table.FindColumn(m_rect.right), first + 1)};
}

// Returns true only if the cell and its content were sent; SendCells measures the row by that. In
// a crosstab the continuation of a span from above is sent before the content is checked, so a
// cell without content still keeps the merge going and its count right.
bool COfficeTableCell::Write(const CRect& row, bool isFirst, bool isGantt)
{
    COfficeExporter& owner = m_table.GetOffice();
    RectRecord record = MakeCellRecord(0, 0, static_cast<double>(m_rect.top), static_cast<double>(m_rect.bottom));
    if (m_bPattern)
    {
        record.fillType = kSolidFill;
        record.fillColor = record.secondFillColor = owner.ToCellFillColor(m_crBackground);
    }
    FillSides(record);

    // The columns that a merge from above covers need no placeholders.
    const std::size_t covered = m_table.IsCrosstab() ? SendVerticalContinuation(record) : 0;
    const auto columns = FindColumns();
    if (!m_pContent || !owner.IsJobOpen() || !columns)
        return false;

    const auto [first, end] = *columns;
    const auto& edges = m_table.GetGrid().X();
    const bool mergesColumns = m_table.Rules().mergesColumns;
    record.left = edges[first];
    // When columns are merged cell by cell, this record covers the first column only and the
    // others follow after the content. Otherwise one record reaches to the last column.
    record.right = edges[mergesColumns ? first + 1 : end];
    // Fills the columns left of the line's first cell. If a span from above ends at column 1 and
    // the cell starts at 3, columns 1 and 2 get placeholders, the first of them with the cell's
    // left border.
    if (isFirst && first > covered)
        SendPlaceholders(covered, first, row, m_sides[kLeft].present ? &m_sides[kLeft] : nullptr);
    const std::size_t span = end - first;
    if (span > 1)
        record.tableValue = static_cast<std::int32_t>(span);
    if (m_table.IsCrosstab() && m_nSpanVertical > 1)
        record.verticalSpan = m_nSpanVertical;
    record.cellSpacing[kLeftSpacing] = owner.ToPadding(m_spacings[kLeft]);
    record.cellSpacing[kTopSpacing] = owner.ToPadding(m_spacings[kTop]);
    record.cellSpacing[kRightSpacing] = owner.ToPadding(m_spacings[kRight]);
    record.cellSpacing[kBottomSpacing] = owner.ToPadding(m_spacings[kBottom]);
    record.tableCell = m_nSpanVertical == 0 ? 1 : 0;
    // The cell must go out before its content, because the calls that send text to a cell name no
    // cell.
    owner.SendCell(m_table.GetHandle(), record);

    // Makes sure that the content takes its in-cell path; a text would otherwise open an area of
    // its own on the page.
    m_pContent->SetWrittenByCell();
    // The cast holds because COfficeDrawing is the wrapper that answers true to IsDrawing. Another
    // class that did so would break it.
    if (isGantt && m_pContent->IsDrawing())
        static_cast<COfficeDrawing&>(*m_pContent).SetUseOriginalSize(true);
    m_pContent->Write();

    if (mergesColumns)
        for (std::size_t column = first + 1; column < end; ++column)
        {
            RectRecord merged = MakeCellRecord(edges[column], edges[column + 1], record.top, record.bottom);
            // Marks a column that is joined to the cell on its left. It still needs a cell and a
            // dummy of its own, so that the row has an entry for every column.
            merged.tableRow = 1;
            owner.SendCell(m_table.GetHandle(), merged);
            owner.SendDummyToCell();
        }
    return true;
}

COfficeTableLine::COfficeTableLine(COfficeTable& table, const CPropertyNode& node, int rowNumber)
    : m_table(table), m_node(node), m_nRowNumber(rowNumber)
{
    m_rect = node.GetRect(u"Rect.SCM");
    m_nSpacingTop = node.GetInt(u"Frame/Top/OuterSpacing.SCM");
    m_nSpacingBottom = node.GetInt(u"Frame/Bottom/OuterSpacing.SCM");
    m_bStriped = node.GetBool(u"Striped");
    // The stripe's colour falls back to the background colour of the line, and then to white.
    m_crStripe =
        node.GetColor(u"StripeColor", CPropertyNode(node, kTypeDependentProperties).GetColor(u"ColorBG", kWhite));
    m_sType = node.GetString(u"Type");
    m_nLineType = node.GetInt(u"InternalType/LineType", LineType::None);
    m_nTableIndex = node.GetInt(u"TableIndex");
    // Read again with -1 as the default, to tell a missing index from a real one.
    const int labelIndex = node.GetInt(u"TableIndex", -1);
    if (table.IsCrosstab() && Contains(m_sType, u"CrosstabLabel Level") && labelIndex != -1)
    {
        // The entry ends up one past the last label row when label lines follow each other: rows
        // 4, 5 and 6 leave 7. SendLabelPlaceholders subtracts the one again.
        const auto [entry, isNew] = table.LabelRows().try_emplace(labelIndex, rowNumber + 1);
        if (!isNew)
            ++entry->second;
    }
    node.EnumChildren(u"Cell",
                      [&](const CPropertyNode& cell) {
                          m_cells.push_back(std::make_unique<COfficeTableCell>(table, cell, m_cells.size(), rowNumber,
                                                                               m_nTableIndex));
                      });
}

bool COfficeTableLine::HasContent() const
{
    return std::ranges::any_of(m_cells, [](const auto& cell) { return cell->HasContent(); });
}

bool COfficeTableLine::HasDrawing() const
{
    return std::ranges::any_of(m_cells, [](const auto& cell) { return cell->HasDrawing(); });
}

bool COfficeTableLine::IsGanttOrChart() const
{
    return EqualsNoCase(m_sType, u"TableItem(RVGantt)") || EqualsNoCase(m_sType, u"TableItem(RVChart)");
}

// Takes the outer spacing off the row, as it is sent in rows of its own: 100 to 200 with 10 above
// and 20 below gives 110 to 180. Negative spacing is ignored, and Gantt and chart lines keep their
// full rectangle.
CRect COfficeTableLine::GetRowRect() const
{
    CRect row = m_rect;
    if (!IsGanttOrChart())
    {
        row.top += std::max(0, m_nSpacingTop);
        row.bottom -= std::max(0, m_nSpacingBottom);
    }
    return row;
}

// Accounts for the space between the previous row and this one. It must run before the spacer rows
// of this line, since it uses up the pending spacing that the previous line left. A lastBottom of
// 0 means that no row came before.
void COfficeTableLine::SendGapBefore(const CRect& row)
{
    COfficeTable::CRowState& rows = m_table.RowState();
    const bool follows = rows.lastBottom > 0 && rows.lastBottom != static_cast<double>(row.top);
    if (m_table.Rules().fillsGapsBetweenLines)
    {
        // The table writes these gaps as rows of their own; here they only count against its height.
        if (!IsFooter() && follows)
        {
            // Measures between the outer edges of both lines. With a last bottom of 180, 20
            // pending, a row top of 310 and 10 of top spacing, the gap is 300 - 200 = 100.
            // Overlapping lines give a negative value and add nothing.
            const double gap =
                static_cast<double>(row.top - std::max(0, m_nSpacingTop)) - (rows.lastBottom + rows.pendingSpacing);
            if (gap > 0)
                rows.accumulatedHeight += gap;
            rows.pendingSpacing = 0;
        }
    }
    else if (IsFooter() && follows)
    {
        // A footer stands at the foot of its table, however short the body above it.
        const double top = rows.lastBottom + rows.pendingSpacing;
        const double height = static_cast<double>(m_rect.top) - top;
        if (height > 0)
        {
            rows.accumulatedHeight += height;
            RectRecord filler = MakeCellRecord(static_cast<double>(row.left), static_cast<double>(row.right), top,
                                               static_cast<double>(m_rect.top));
            // The filler reaches to the footer's outer top, so the footer's own top spacing is not
            // part of it.
            m_table.GetOffice().SendRow(m_table.GetHandle(), true, filler);
            if (!m_cells.empty())
                m_cells.front()->SendPlaceholders(
                    0, m_table.GetColumnCount(), CRect{row.left, static_cast<std::int64_t>(top), row.right, m_rect.top},
                    nullptr);
        }
        rows.pendingSpacing = 0;
    }
    // This bottom excludes the spacing below the row, which is why pendingSpacing is kept apart.
    rows.lastBottom = static_cast<double>(row.bottom);
}

// Sends the outer spacing as a merged row, as long as the table's height allows it. Spacer rows
// have a top of 0 and the spacing as their bottom: they carry a height, not a position.
void COfficeTableLine::SendSpacerRows(const CRect& row, const COfficeTableLine* next, bool before)
{
    COfficeTable::CRowState& rows = m_table.RowState();
    const bool takesBorder = m_table.Rules().spacersTakeNextBorder;
    if (before)
    {
        if (m_nSpacingTop <= 0 || m_table.GetHandle() <= 0)
            return;
        rows.accumulatedHeight += m_nSpacingTop;
        // The row's own height is not in the accumulated height yet, so it is added here. With a
        // height of 1000, 700 used, 50 of spacing and a row of 200, 50 remain and the spacer is
        // sent; with a row of 250 nothing remains and it is left out, though its spacing stays
        // counted.
        if (rows.height - (static_cast<double>(row.Height()) + rows.accumulatedHeight) > 0)
            m_table.SendMergedRow(row.left, row.right, 0, m_nSpacingTop,
                                  takesBorder ? (IsFooter() ? this : next) : nullptr);
        return;
    }
    // Write has already counted the row by now. A spacing that no longer fits is neither sent nor
    // counted, and leaves nothing pending.
    if (m_nSpacingBottom <= 0 || m_table.GetHandle() <= 0 ||
        static_cast<std::int64_t>(rows.height - (m_nSpacingBottom + rows.accumulatedHeight)) <= 0)
        return;
    rows.pendingSpacing = m_nSpacingBottom;
    rows.accumulatedHeight += m_nSpacingBottom;
    // The next line lends its top border only if it directly touches this spacer: with top spacing
    // of its own, another spacer would lie between them.
    const bool nextTakes =
        takesBorder && next && !next->Cells().empty() && !next->IsFooter() && next->GetTopSpacing() <= 0;
    m_table.SendMergedRow(row.left, row.right, 0, m_nSpacingBottom, nextTakes ? next : nullptr);
}

void COfficeTableLine::SendLabelPlaceholders(const CRect& row)
{
    // The label columns of a crosstab's label rows are left empty up to the first cell of the data.
    const auto& labels = m_table.LabelRows();
    const auto label = labels.find(m_nTableIndex);
    if (!m_table.IsCrosstab() || label == labels.end() || m_nRowNumber > label->second - 1 ||
        m_table.GetHandle() <= 0 || m_cells.size() < 2)
        return;
    // The search skips the first cell; the check for two cells above keeps the start of the range
    // valid.
    const auto start = std::find_if(m_cells.begin() + 1, m_cells.end(),
                                    [this](const auto& cell) { return cell->GetRect().left >= m_table.GetLeftEdge(); });
    if (start == m_cells.end() || (*start)->GetRect().left <= 0)
        return;
    m_cells.front()->SendPlaceholders(m_table.FindColumn(m_table.GetLeftEdge()),
                                      m_table.FindColumn((*start)->GetRect().left), row, nullptr);
}

// Relies on the cells running from left to right, as lastRight is simply the right edge of the
// last one written. Both outputs keep the caller's values if no cell is written.
void COfficeTableLine::SendCells(const CRect& row, std::int64_t& lastRight, std::int64_t& lowestBottom)
{
    const bool isGantt = Contains(m_sType, u"RVGantt");
    for (std::size_t i = 0; i < m_cells.size(); ++i)
    {
        COfficeTableCell& cell = *m_cells[i];
        // Must precede Write, which takes the height of the cell's record from the shortened
        // rectangle.
        cell.CutToFirstRow();
        if (cell.Write(row, i == 0, isGantt))
        {
            lastRight = cell.GetRect().right;
            lowestBottom = std::max(lowestBottom, cell.GetRect().bottom);
        }
    }
}

// Sends one line in a fixed order: gap, top spacer, row, label placeholders, cells, trailing
// placeholders, bottom spacer. A line without content only sets the row counter.
void COfficeTableLine::Write(const COfficeTableLine* next)
{
    COfficeExporter& owner = m_table.GetOffice();
    owner.TableRowCounter() = m_nRowNumber;
    if (!HasContent())
        return;
    const auto& grid = m_table.GetGrid();
    CRect row = GetRowRect();
    const bool isGantt = Contains(m_sType, u"RVGantt");
    // Here the line takes the whole grid as its rectangle, in place of its own without the
    // spacing.
    if (isGantt && m_table.Rules().ganttRowsOnGrid)
        row = CRect{grid.X().front(), grid.Y().front(), grid.X().back(), grid.Y().back()};

    SendGapBefore(row);
    RectRecord record = MakeCellRecord(static_cast<double>(row.left), static_cast<double>(row.right),
                                       static_cast<double>(row.top), static_cast<double>(row.bottom));
    if (m_bStriped)
    {
        record.fillType = kSolidFill;
        record.fillColor = record.secondFillColor = m_crStripe;
    }
    SendSpacerRows(row, next, true);

    // One cell of a type above 1, or with a fixed height, is enough to make the whole line count
    // as fixed.
    const bool fixed = std::ranges::any_of(m_cells, [](const auto& cell)
                                           { return cell->GetType() > 1 || cell->GetFixedHeight() > 0; });
    if (m_table.GetHandle() > 0)
    {
        m_table.RowState().accumulatedHeight += static_cast<double>(row.Height());
        owner.SendRow(m_table.GetHandle(), owner.IsRowExact(fixed), record);
    }
    SendLabelPlaceholders(row);

    std::int64_t lastRight = 0, lowestBottom = 0;
    SendCells(row, lastRight, lowestBottom);
    // Fills up the row to the right: with edges 0, 100, 200, 300 and a last cell ending at 200,
    // column 2 gets a placeholder. If no cell was written, lastRight is 0 and nothing is added.
    if (lastRight > 0 && lastRight != grid.X().back())
        m_cells.back()->SendPlaceholders(m_table.FindColumn(lastRight), m_table.GetColumnCount(), row, nullptr);

    SendSpacerRows(row, next, false);
    // The footer's cells may end above its bottom; the rest of its height becomes a merged row.
    if (m_table.Rules().closesFooters && IsFooter() && lowestBottom > 0 && lowestBottom < m_rect.bottom)
        m_table.SendMergedRow(row.left, row.right, lowestBottom, m_rect.bottom);
}

COfficeTable::COfficeTable(COfficeExporter& owner, const CPropertyNode& node, bool inCell, CCoordinateList grid)
    : COfficeRvObject(owner, node, inCell), m_grid(std::move(grid))
{
    // The order of the children matters: a line asks for the crosstab flag while it is
    // constructed, so label rows are registered only for lines after Crosstab.Begin. Row numbers
    // come from the exporter's counter and not from a count within the table.
    TypeDependent().EnumChildren(
        [this](CStringView name, CStringView, const CPropertyNode& child)
        {
            if (name == u"Crosstab.Begin")
                m_bCrosstab = true;
            else if (name == u"Line" && child.Exists())
                m_lines.push_back(std::make_unique<COfficeTableLine>(*this, child, ++m_office.TableRowCounter()));
        });
}

// Gives the index of the first edge that is not left of x. With edges 0, 100, 250, 100 gives 1,
// 120 gives 2, and 400 is held at 2, the last edge. The grid must be sorted and not empty, or
// size() - 1 would wrap around.
std::size_t COfficeTable::FindColumn(std::int64_t x) const
{
    const auto& edges = m_grid.X();
    const auto found = std::ranges::lower_bound(edges, x);
    return std::min(static_cast<std::size_t>(found - edges.begin()), edges.size() - 1);
}

// Sends a row that is one cell across all columns: the first cell carries the column count, and
// the others are marked as joined to it. Given a line for the borders, each column takes the top
// border of that line's cell as its own bottom border.
void COfficeTable::SendMergedRow(std::int64_t left, std::int64_t right, std::int64_t top, std::int64_t bottom,
                                 const COfficeTableLine* borders)
{
    const auto& edges = m_grid.X();
    const RectRecord row = MakeCellRecord(static_cast<double>(left), static_cast<double>(right),
                                          static_cast<double>(top), static_cast<double>(bottom));
    m_office.SendRow(m_nHandle, true, row);
    for (std::size_t column = 0; column < GetColumnCount(); ++column)
    {
        RectRecord cell = row;
        cell.left = static_cast<double>(edges[column]);
        cell.right = static_cast<double>(edges[column + 1]);
        if (column == 0)
            cell.tableValue = static_cast<std::int32_t>(GetColumnCount());
        else
            cell.tableRow = 1;
        if (borders)
        {
            const auto& cells = borders->Cells();
            // Finds the cell that covers the column's left edge. The right edge is excluded, so
            // two neighbours never both match.
            const auto above = std::ranges::find_if(
                cells, [&](const auto& one)
                { return one->GetRect().left <= edges[column] && edges[column] < one->GetRect().right; });
            if (above != cells.end() && (*above)->GetTopSide().present)
                m_office.FillCellSide((*above)->GetTopSide(), cell.sideLineType[kBottomSide],
                                      cell.sideWidth[kBottomSide], cell.sideColor[kBottomSide]);
        }
        m_office.SendCell(m_nHandle, cell);
        m_office.SendDummyToCell();
    }
}

// Writes the lines in order and, where the rules ask for it, puts a merged row into each gap
// between them. A previousBottom of 0 means there is nothing to measure a gap from, as at the
// start or after a line without height.
void COfficeTable::WriteLines()
{
    const bool fillsGaps = Rules().fillsGapsBetweenLines;
    std::int64_t previousBottom = 0;
    const COfficeTableLine* last = nullptr;
    for (std::size_t i = 0; i < m_lines.size(); ++i)
    {
        const COfficeTableLine& line = *m_lines[i];
        if (!line.HasContent())
        {
            // A line that writes nothing leaves its place to the gap before the next one.
            m_lines[i]->Write(nullptr);
            continue;
        }
        const CRect& rect = line.GetRect();
        // The gap's row must go out before the line itself; its height is counted in
        // SendGapBefore, not here. Crosstabs and lines with drawings get no such row.
        if (fillsGaps && previousBottom != 0 && rect.top > previousBottom && !m_bCrosstab && !line.HasDrawing())
            SendMergedRow(rect.left, rect.right, previousBottom, rect.top);
        m_lines[i]->Write(i + 1 < m_lines.size() ? m_lines[i + 1].get() : nullptr);
        previousBottom = rect.bottom > rect.top ? rect.bottom : 0;
        last = &line;
    }
    // A group footer, and a table of its own grid, are filled down to the table's end.
    const std::int64_t end = m_grid.Y().back();
    if (fillsGaps && last && previousBottom != 0 && previousBottom < end &&
        (last->IsGroupFooter() || m_office.IsFloatingTable()))
        SendMergedRow(m_grid.X().front(), m_grid.X().back(), previousBottom, end);
}

// Sends the background first, then settles the grid, and only then opens the table, because
// columns can be found only in a finished grid.
void COfficeTable::Write()
{
    if (TypeDependent().GetBool(u"bFill"))
    {
        RectRecord background;
        InitRectRecord(background);
        // The background is a page object and is converted with ToUnit, unlike the table's own
        // records.
        FillRect(Standard().GetRect(u"Rect.SCM"), background.left, background.top, background.right, background.bottom);
        background.page = m_office.GetRecordPage();
        background.fillType = TypeDependent().GetInt(u"BGMode");
        background.fillColor = background.secondFillColor = m_colorBG;
        m_office.SendRect(background);
    }

    // Every cell that shows takes part in the grid, the one at the left edge of the page too.
    for (const auto& line : m_lines)
        for (const auto& cell : line->Cells())
            if (cell->IsVisible() && cell->GetRect().Width() > 0)
                m_grid.AddRect(ClampToInt(cell->GetRect().left), ClampToInt(cell->GetRect().right),
                               ClampToInt(cell->GetRect().top), ClampToInt(cell->GetRect().bottom));
    // The lookups are binary searches and need sorted edges; a duplicate edge would also make a
    // column without width.
    m_grid.SortUnique();
    if (m_office.IsTracing())
    {
        CCoordinateList::Dump(m_grid.X());
        CCoordinateList::Dump(m_grid.Y());
    }
    if (m_grid.X().size() < 2 || m_grid.Y().empty())
        return; // no cell shows: there is no table to write

    RectRecord record = MakeCellRecord(m_grid.X().front(), m_grid.X().back(), m_grid.Y().front(), m_grid.Y().back());
    // The top can only move up: a paint rectangle that starts below the first cell changes
    // nothing.
    if (Rules().startsAtPaintRect)
        record.top = std::min(record.top, static_cast<double>(GetRect().top));
    record.page = m_office.GetRecordPage();
    m_nLeft = static_cast<std::int64_t>(record.left);
    // This is the height that the spacer rows are checked against, so it must be set before the
    // lines are written.
    m_rows.height = record.bottom - record.top;
    m_nHandle = m_office.SendTable(record);
    if (m_nHandle <= 0)
        return;
    // The column edges go out right after the table is opened and before its first row.
    m_office.SendGrid(m_nHandle, CCoordinateList::CopyToArray(m_grid.X()));
    WriteLines();
    m_office.SaveTable(m_nHandle);
}
