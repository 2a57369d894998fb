/*
 * Adds text items to areas by handle, ignoring unknown ones, and remembers the area opened last,
 * which adding to another does not change.
 */
#include "components/export_assembly/text_areas.h"

int CTextAreas::Open(const RectRecord& rect)
{
    m_nOpenArea = m_areas.Open(CTextArea{.rect = rect});
    return m_nOpenArea;
}

void CTextAreas::Add(int area, const TextItem& item)
{
    if (CTextArea* found = m_areas.Find(area))
        found->Add(item);
}

CTextArea* CTextAreas::GetOpen()
{
    return m_areas.Find(m_nOpenArea);
}
