// The spreadsheet objects of a table: the table, its lines and their cells, and which lines a data-only sheet keeps.
#include "data_exports/spreadsheet/xls_objects.h"

#include "frame/string_helpers.h"

CXLSRvTableCell::CXLSRvTableCell(CXLSRvTableLine& line, const CPropertyNode& node, int column)
    : CXLSRvObject(line.m_xls, node), m_line(line), m_nColumn(column)
{
    m_sKindName = u"TableCell";
    m_bFill = false;
    const CPropertyNode& standard = GetSection(RvSection::Standard);
    if (!standard.Exists())
    {
        // A node without the standard section yields a cell with an empty rectangle and no content
        // object; its column number stays taken.
        m_rect = {};
        return;
    }
    const int alignment = standard.GetInt(u"Alignment.Vertical");
    m_rect = standard.GetRect(u"Rect.SCM");
    // The first value marks the content as being in a cell, which keeps a text from writing itself
    // in its constructor. WriteItems writes it later, once row and column are set.
    m_pContent = m_xls.CreateRvObject(node, {true, alignment, m_rect.top, m_rect.bottom});
    // A data-only sheet shows no frames.
    if (m_xls.IsOnlyTableData())
        return;
    m_frameSides.Read(standard);
    m_bFill = GetBool(RvSection::TypeDependent, u"PatternBG");
}

void CXLSRvTableCell::WriteItems()
{
    // Has to precede the content, whose text items read the current column when they are written.
    m_xls.SetDataOnlyColumn(m_nColumn);
    // A cell of a striped line that has no fill of its own shows the stripe.
    const bool isStriped = !m_bFill && m_line.m_bFill;
    if (!m_xls.IsOnlyTableData() && (m_bFill || isStriped || m_frameSides.HasSide()))
    {
        // The frame is placed before the content, so that the text written afterwards can take
        // over the fill and borders already on the cell. A fill of the cell's own wins over the
        // line's stripe.
        RectRecord frame = MakeFrame(m_rect);
        if (m_bFill || isStriped)
            FillFrame(frame, m_bFill ? m_colorBG : m_line.m_colorBG);
        m_frameSides.CopyTo(frame);
        Place(frame);
    }
    if (m_pContent)
    {
        CString ignored;
        m_pContent->Write(ignored);
    }
}

CXLSRvTableLine::CXLSRvTableLine(CXLSRvTable& table, const CPropertyNode& node, int row)
    : CXLSRvObject(table.m_xls, node), m_nRow(row),
      m_nLineType(GetInt(RvSection::Object, u"InternalType/LineType", LineType::None))
{
    m_sKindName = GetLineTypeName(m_nLineType);
    m_rect = GetRect(RvSection::Object, u"Rect.SCM");
    m_colorFrame = table.m_colorFrame;
    m_colorBG = table.m_colorBG;
    m_bFill = GetBool(RvSection::Object, u"Striped");
    m_colorBG = GetColor(RvSection::Object, u"StripeColor", table.m_colorBG);
    GetSection(RvSection::Object).EnumChildren(u"Cell", [this](const CPropertyNode& cell) { CreateCell(cell); });
}

// Columns count every cell that is not skipped here. Widths of 100, 50 (invisible) and 80 put the
// two visible cells in columns 0 and 2. A cell without width takes no column if it is invisible or
// the sheet is data-only.
void CXLSRvTableLine::CreateCell(const CPropertyNode& node)
{
    const bool visible = node.GetBool(u"Visible", true);
    const int width = node.GetInt(u"Width");
    if (width <= 0 && (!visible || m_xls.IsOnlyTableData()))
        return;
    if (visible)
        m_listCells.push_back(std::make_unique<CXLSRvTableCell>(*this, node, m_nCellCount));
    // An invisible cell with a width still takes up its column.
    ++m_nCellCount;
}

void CXLSRvTableLine::WriteItems()
{
    if (HasPicture())
        return AddPicture();
    // Construction of the table has already moved the shared row counter past its lines, so each
    // line restores its own row before its cells read it.
    m_xls.SetDataOnlyRow(m_nRow);
    for (const auto& cell : m_listCells)
    {
        CString ignored;
        cell->Write(ignored);
    }
}

CXLSRvTable::CXLSRvTable(CExportTypeXLS& owner, const CPropertyNode& node) : CXLSRvObject(owner, node)
{
    // Set before the lines are created, because each line copies the table's frame colour in its
    // constructor.
    m_colorFrame = m_colorFG;
    m_sKindName = u"Table";
    m_bFill = GetBool(RvSection::TypeDependent, u"bFill");
    GetSection(RvSection::TypeDependent).EnumChildren(u"Line", [this](const CPropertyNode& line) { CreateLine(line); });
    WriteItems();
}

void CXLSRvTable::CreateLine(const CPropertyNode& node)
{
    // The line is built before the filter is asked, because its constructor reads the line type. A
    // rejected line is dropped and leaves the counter alone: starting at row 5 with the second of
    // three lines rejected, the others get rows 5 and 6.
    auto line = std::make_unique<CXLSRvTableLine>(*this, node, m_xls.GetDataOnlyRow());
    if (m_xls.IsOnlyTableData())
    {
        if (!m_xls.GetLineFilter().Admits(line->GetLineType()))
            return;
        m_xls.SetDataOnlyRow(m_xls.GetDataOnlyRow() + 1);
    }
    m_listLines.push_back(std::move(line));
}

void CXLSRvTable::WriteItems()
{
    if (HasPicture())
        return AddPicture();
    if (m_bFill)
    {
        RectRecord frame = MakeFrame(GetRect(RvSection::Standard, u"Rect.SCM"));
        FillFrame(frame, m_colorBG);
        Place(frame);
    }
    for (const auto& line : m_listLines)
    {
        CString ignored;
        line->Write(ignored);
    }
    // In a data-only sheet the written lines have set the counter back to their own rows. After a
    // last line in row 6 this moves it to 7, the first row free for what follows.
    m_xls.SetDataOnlyRow(m_xls.GetDataOnlyRow() + 1);
}
