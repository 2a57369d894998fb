#include "components/export_assembly/table_collector.h"

#include <cmath>

int CTableCollector::Open(const RectRecord& rect, double widthPercent, double heightPercent)
{
    const int handle = ++m_nLastHandle;
    m_mapTables.emplace(handle, CTableLayout(rect)).first->second.SetScaling(widthPercent, heightPercent);
    m_nCurrentTable = handle;
    return handle;
}

void CTableCollector::SetGrid(int table, std::span<const double> edges)
{
    if (const auto found = m_mapTables.find(table); found != m_mapTables.end())
        found->second.SetGrid(edges);
}

void CTableCollector::AddRow(int table, const RectRecord& rect, bool isExact)
{
    if (const auto found = m_mapTables.find(table); found != m_mapTables.end())
        found->second.AddRow(rect, isExact);
}

void CTableCollector::AddCell(int table, const RectRecord& rect)
{
    if (const auto found = m_mapTables.find(table); found != m_mapTables.end())
    {
        found->second.AddCell(rect);
        m_nCurrentTable = table;
    }
}

CLayoutCell* CTableCollector::GetCurrentCell()
{
    const auto table = m_mapTables.find(m_nCurrentTable);
    return table == m_mapTables.end() ? nullptr : table->second.GetCurrentCell();
}

void CTableCollector::AddText(const TextItem& item)
{
    if (CLayoutCell* cell = GetCurrentCell())
    {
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
    if (CLayoutCell* cell = GetCurrentCell(); cell && !picture.path.empty())
        cell->picture = CCellPicture{CString(picture.path.View()), std::abs(picture.right - picture.left),
                                     std::abs(picture.bottom - picture.top)};
}

std::optional<CTableLayout> CTableCollector::Close(int table)
{
    const auto found = m_mapTables.find(table);
    if (found == m_mapTables.end())
        return std::nullopt;
    CTableLayout layout = std::move(found->second);
    m_mapTables.erase(found);
    return layout;
}

std::vector<CTableLayout> CTableCollector::CloseAll()
{
    std::vector<CTableLayout> tables;
    for (auto& [handle, table] : m_mapTables)
        tables.push_back(std::move(table));
    m_mapTables.clear();
    return tables;
}
