#include "office_exports/office_table.h"

#include "platform/text.h"

namespace
{
constexpr CStringView kSides[] = {u"Left", u"Top", u"Right", u"Bottom"};
constexpr int kLeft = 0, kTop = 1, kRight = 2, kBottom = 3;

CString SideKey(CStringView side, CStringView name)
{
    return u"Frame/" + CString(side) + u"/" + CString(name);
}
} // namespace

COfficeTableCell::COfficeTableCell(COfficeTable& table, const CPropertyNode& node, std::size_t column, int tableIndex)
    : m_table(table), m_node(node), m_nColumn(column), m_nTableIndex(tableIndex)
{
    const CPropertyNode standard(node, kStandardProperties), typeDependent(node, kTypeDependentProperties);
    m_bVisible = node.GetBool(u"Visible", true);
    m_nSpanVertical = node.GetInt(u"Span.Vertical", -1);
    m_nType = node.GetInt(u"Type");
    m_nFixedHeight = typeDependent.GetInt(u"FixedHeight.SCM", -1);
    m_rect = standard.GetRect(u"Rect.SCM");
    for (int i = 0; i < 4; ++i)
    {
        const int width = standard.GetInt(SideKey(kSides[i], u"Width.SCM").c_str(), -1);
        m_sides[i] = {width != -1, static_cast<double>(width), standard.GetInt(SideKey(kSides[i], u"Type").c_str()),
                      standard.GetColor(SideKey(kSides[i], u"Color").c_str(), kBlack)};
        m_spacings[i] = standard.GetInt(SideKey(kSides[i], u"Spacing.SCM").c_str(), -1);
    }
    m_bPattern = typeDependent.GetInt(u"PatternBG") != 0;
    m_crBackground = typeDependent.GetColor(u"ColorBG", kWhite);
    if (standard.Exists())
        m_pContent = table.GetOffice().CreateRvObject(node, true, standard.GetInt(u"Alignment.Vertical"), m_rect.top,
                                                      m_rect.bottom);
    if (m_table.IsCrosstab() && m_nSpanVertical > 1)
        m_table.Spans().try_emplace(column,
                                    COfficeTable::CSpan{m_nSpanVertical, tableIndex, m_rect.left, m_rect.right});
}

void COfficeTableCell::FillSides(RectRecord& record) const
{
    const COfficeExporter& owner = m_table.GetOffice();
    if (m_sides[kLeft].present)
        owner.FillCellSide(m_sides[kLeft], record.sideLineType[kLeftSide], record.sideWidth[kLeftSide],
                           record.sideColor[kLeftSide]);
    if (m_sides[kTop].present)
        owner.FillCellSide(m_sides[kTop], record.sideLineType[kTopSide], record.sideWidth[kTopSide],
                           record.sideColor[kTopSide]);
    if (m_sides[kRight].present)
        owner.FillCellSide(m_sides[kRight], record.sideLineType[kRightSide], record.sideWidth[kRightSide],
                           record.sideColor[kRightSide]);
    if (m_sides[kBottom].present)
        owner.FillCellSide(m_sides[kBottom], record.sideLineType[kBottomSide], record.sideWidth[kBottomSide],
                           record.sideColor[kBottomSide]);
}

void COfficeTableCell::SendPlaceholders(std::size_t firstColumn, std::size_t endColumn, const CRect& row,
                                        const CCellSide* left)
{
    COfficeExporter& owner = m_table.GetOffice();
    const auto& edges = m_table.GetGrid().X();
    for (std::size_t column = firstColumn; column < endColumn; ++column)
    {
        RectRecord record;
        InitRectRecord(record);
        record.left = static_cast<double>(edges[column]);
        record.right = static_cast<double>(edges[column + 1]);
        record.top = static_cast<double>(row.top);
        record.bottom = static_cast<double>(row.bottom);
        record.tableValue = 1;
        if (left && column == firstColumn)
            owner.FillCellSide(*left, record.sideLineType[kLeftSide], record.sideWidth[kLeftSide],
                               record.sideColor[kLeftSide]);
        owner.SendCell(m_table.GetHandle(), record);
        owner.SendDummyToCell();
    }
}

std::size_t COfficeTableCell::SendVerticalContinuation(const CRect& row)
{
    auto& spans = m_table.Spans();
    const auto span = spans.find(m_nColumn);
    if (span == spans.end() || span->second.tableIndex != m_nTableIndex)
        return 0;
    COfficeTable::CSpan& entry = span->second;
    if (entry.remaining == m_nSpanVertical && m_nSpanVertical > 1)
    {
        // The spanning cell itself: its frame goes on to the cells that continue it.
        --entry.remaining;
        entry.record = {};
        FillSides(entry.record);
        return 0;
    }
    if (entry.remaining <= 0)
    {
        spans.erase(span);
        return 0;
    }
    RectRecord record = entry.record;
    record.left = static_cast<double>(entry.left);
    record.right = static_cast<double>(entry.right);
    record.top = static_cast<double>(row.top);
    record.bottom = static_cast<double>(row.bottom);
    record.tableCell = 1;
    record.tableValue = 1;
    m_table.GetOffice().SendCell(m_table.GetHandle(), record);
    m_table.GetOffice().SendDummyToCell();
    --entry.remaining;
    return m_table.FindColumn(entry.right);
}

void COfficeTableCell::Write(const CRect& row, bool isFirst, bool isGantt)
{
    COfficeExporter& owner = m_table.GetOffice();
    // The columns that a merge from above covers need no placeholders.
    const std::size_t covered = m_table.IsCrosstab() ? SendVerticalContinuation(row) : 0;
    if (!m_pContent || !owner.IsJobOpen())
        return;

    const auto& edges = m_table.GetGrid().X();
    const std::size_t first = m_table.FindColumn(m_rect.left);
    const std::size_t end = std::max(m_table.FindColumn(m_rect.right), first + 1);
    if (isFirst && first > covered)
        SendPlaceholders(covered, first, row, m_sides[kLeft].present ? &m_sides[kLeft] : nullptr);

    RectRecord record;

    InitRectRecord(record);
    record.left = static_cast<double>(edges[first]);
    record.right = static_cast<double>(edges[std::min(end, edges.size() - 1)]);
    record.top = static_cast<double>(m_rect.top);
    record.bottom = static_cast<double>(m_rect.bottom);
    if (m_bPattern)
    {
        record.fillType = kSolidFill;
        record.fillColor = record.secondFillColor = owner.ToCellFillColor(m_crBackground);
    }
    FillSides(record);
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
    owner.SendCell(m_table.GetHandle(), record);

    m_pContent->SetWrittenByCell();
    if (isGantt && m_pContent->IsDrawing())
        static_cast<COfficeDrawing&>(*m_pContent).SetUseOriginalSize(true);
    m_pContent->Write();

    if (owner.SendsMergedContinuations())
        for (std::size_t column = first + 1; column < end; ++column)
        {
            RectRecord merged;
            InitRectRecord(merged);
            merged.left = static_cast<double>(edges[column]);
            merged.right = static_cast<double>(edges[column + 1]);
            merged.top = record.top;
            merged.bottom = record.bottom;
            merged.tableRow = 1;
            owner.SendCell(m_table.GetHandle(), merged);
            owner.SendDummyToCell();
        }
}

COfficeTableLine::COfficeTableLine(COfficeTable& table, const CPropertyNode& node, int rowNumber)
    : m_table(table), m_node(node), m_nRowNumber(rowNumber)
{
    m_rect = node.GetRect(u"Rect.SCM");
    m_nSpacingTop = node.GetInt(u"Frame/Top/OuterSpacing.SCM");
    m_nSpacingBottom = node.GetInt(u"Frame/Bottom/OuterSpacing.SCM");
    m_bStriped = node.GetBool(u"Striped");
    m_crStripe =
        node.GetColor(u"StripeColor", CPropertyNode(node, kTypeDependentProperties).GetColor(u"ColorBG", kWhite));
    m_sType = node.GetString(u"Type");
    const int tableIndex = node.GetInt(u"TableIndex");
    node.EnumChildren(
        u"Cell", [&](const CPropertyNode& cell)
        { m_cells.push_back(std::make_unique<COfficeTableCell>(table, cell, m_cells.size(), tableIndex)); });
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

void COfficeTableLine::Write()
{
    COfficeExporter& owner = m_table.GetOffice();
    owner.TableRowCounter() = m_nRowNumber;
    if (!HasContent())
        return;
    const CRect row = GetRowRect();
    RectRecord record;
    InitRectRecord(record);
    record.left = static_cast<double>(row.left);
    record.top = static_cast<double>(row.top);
    record.right = static_cast<double>(row.right);
    record.bottom = static_cast<double>(row.bottom);
    if (m_bStriped)
    {
        record.fillType = kSolidFill;
        record.fillColor = record.secondFillColor = m_crStripe;
    }
    const bool fixed = std::ranges::any_of(m_cells, [](const auto& cell)
                                           { return cell->GetType() > 1 || cell->GetFixedHeight() > 0; });
    owner.SendRow(m_table.GetHandle(), owner.IsRowExact(fixed), record);

    const bool isGantt = Contains(m_sType, u"RVGantt");
    std::int64_t lastRight = 0;
    for (std::size_t i = 0; i < m_cells.size(); ++i)
    {
        m_cells[i]->Write(row, i == 0, isGantt);
        if (m_cells[i]->HasContent())
            lastRight = m_cells[i]->GetRect().right;
    }
    const auto& edges = m_table.GetGrid().X();
    if (lastRight > 0 && lastRight != edges.back() && !m_cells.empty())
        m_cells.back()->SendPlaceholders(m_table.FindColumn(lastRight), m_table.GetColumnCount(), row, nullptr);
}

COfficeTable::COfficeTable(COfficeExporter& owner, const CPropertyNode& node, bool inCell, CCoordinateList grid)
    : COfficeRvObject(owner, node, inCell), m_grid(std::move(grid))
{
    TypeDependent().EnumChildren(
        [this](CStringView name, CStringView, const CPropertyNode& child)
        {
            if (name == u"Crosstab.Begin")
                m_bCrosstab = true;
            else if (name == u"Line" && child.Exists())
                m_lines.push_back(std::make_unique<COfficeTableLine>(*this, child, ++m_office.TableRowCounter()));
        });
}

std::size_t COfficeTable::FindColumn(std::int64_t x) const
{
    const auto& edges = m_grid.X();
    const auto found = std::ranges::lower_bound(edges, x);
    return std::min(static_cast<std::size_t>(found - edges.begin()), edges.size() - 1);
}

void COfficeTable::SendFillerRow(std::int64_t top, std::int64_t bottom)
{
    const auto& edges = m_grid.X();
    RectRecord row;
    InitRectRecord(row);
    row.left = static_cast<double>(edges.front());
    row.right = static_cast<double>(edges.back());
    row.top = static_cast<double>(top);
    row.bottom = static_cast<double>(bottom);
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
        m_office.SendCell(m_nHandle, cell);
        m_office.SendDummyToCell();
    }
}

void COfficeTable::Write()
{
    if (TypeDependent().GetBool(u"bFill"))
    {
        RectRecord background;
        InitRectRecord(background);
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
    m_grid.SortUnique();
    if (m_office.IsTracing())
    {
        CCoordinateList::Dump(m_grid.X());
        CCoordinateList::Dump(m_grid.Y());
    }
    if (m_grid.X().size() < 2 || m_grid.Y().empty())
        return; // no cell shows: there is no table to write

    RectRecord record;

    InitRectRecord(record);
    record.left = m_grid.X().front();
    record.right = m_grid.X().back();
    record.top = m_grid.Y().front();
    record.bottom = m_grid.Y().back();
    record.page = m_office.GetRecordPage();
    m_nHandle = m_office.SendTable(record);
    if (m_nHandle <= 0)
        return;
    m_office.SendGrid(m_nHandle, CCoordinateList::CopyToArray(m_grid.X()));

    std::int64_t previousBottom = 0;
    for (const auto& line : m_lines)
    {
        if (!line->HasContent())
            continue;
        const CRect row = line->GetRowRect();
        if (previousBottom != 0 && row.top > previousBottom && !m_bCrosstab && !line->HasDrawing())
            SendFillerRow(previousBottom, row.top);
        line->Write();
        previousBottom = row.bottom > row.top ? row.bottom : 0;
    }
    if (previousBottom != 0 && previousBottom < m_grid.Y().back() && !m_bCrosstab)
        SendFillerRow(previousBottom, m_grid.Y().back());
    m_office.SaveTable(m_nHandle);
}
