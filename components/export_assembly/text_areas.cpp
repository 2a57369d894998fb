#include "components/export_assembly/text_areas.h"

int CTextAreas::Open(const RectRecord& rect)
{
    m_nOpenArea = ++m_nLastHandle;
    m_mapAreas[m_nOpenArea].rect = rect;
    return m_nOpenArea;
}

void CTextAreas::Add(int area, const TextItem& item)
{
    if (const auto found = m_mapAreas.find(area); found != m_mapAreas.end())
        found->second.Add(item);
}

CTextArea* CTextAreas::GetOpen()
{
    const auto found = m_mapAreas.find(m_nOpenArea);
    return found == m_mapAreas.end() ? nullptr : &found->second;
}

std::optional<CTextArea> CTextAreas::Close(int area)
{
    const auto found = m_mapAreas.find(area);
    if (found == m_mapAreas.end())
        return std::nullopt;
    CTextArea text = std::move(found->second);
    m_mapAreas.erase(found);
    return text;
}

std::vector<CTextArea> CTextAreas::CloseAll()
{
    std::vector<CTextArea> areas;
    for (auto& [handle, area] : m_mapAreas)
        areas.push_back(std::move(area));
    m_mapAreas.clear();
    return areas;
}
