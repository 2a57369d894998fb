/*
 * Routes grids, rows and cells to open tables by handle, while text, paragraphs and pictures carry
 * no handle and go to the newest cell of the current table. Opening a table makes it current, and
 * so does adding a cell to one that is found; setting a grid or adding a row does not.
 */
#include "components/export_assembly/table_collector.h"

#include <cmath>

int CTableCollector::Open(const RectRecord& rect, double widthPercent, double heightPercent)
{
    CTableLayout table(rect);
    table.SetScaling(widthPercent, heightPercent);
    m_nCurrentTable = m_tables.Open(std::move(table));
    return m_nCurrentTable;
}

void CTableCollector::SetGrid(int table, std::span<const double> edges)
{
    if (CTableLayout* found = m_tables.Find(table))
        found->SetGrid(edges);
}

void CTableCollector::AddRow(int table, const RectRecord& rect, bool isExact)
{
    if (CTableLayout* found = m_tables.Find(table))
        found->AddRow(rect, isExact);
}

void CTableCollector::AddCell(int table, const RectRecord& rect)
{
    if (CTableLayout* found = m_tables.Find(table))
    {
        found->AddCell(rect);
        m_nCurrentTable = table;
    }
}

// The pointer reaches into a row's vector of cells, so it must not be kept across the next AddRow
// or AddCell.
CLayoutCell* CTableCollector::GetCurrentCell()
{
    CTableLayout* table = m_tables.Find(m_nCurrentTable);
    return table ? table->GetCurrentCell() : nullptr;
}

void CTableCollector::AddText(const TextItem& item)
{
    if (CLayoutCell* cell = GetCurrentCell())
    {
        // Alignment belongs to the whole cell, so the item added last decides it.
        cell->alignment = VerticalAlignmentFromRecord(item.verticalAlignment);
        cell->paragraphs.push_back(ParagraphFromItem(item));
    }
}

void CTableCollector::AddParagraphs(std::vector<CParagraph> paragraphs)
{
    if (CLayoutCell* cell = GetCurrentCell())
        for (CParagraph& paragraph : paragraphs)
            cell->paragraphs.push_back(std::move(paragraph));
}

void CTableCollector::AddPicture(const PictureRecord& picture)
{
    // Corners may come in either order: left 50 and right 20 still give a width of 30. A later
    // picture replaces an earlier one.
    if (CLayoutCell* cell = GetCurrentCell(); cell && !picture.path.empty())
        cell->picture = CCellPicture{CString(picture.path.View()), std::abs(picture.right - picture.left),
                                     std::abs(picture.bottom - picture.top)};
}
