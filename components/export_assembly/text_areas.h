// The text areas that a job has open, by handle, until each is complete.
#pragma once

#include "components/export_assembly/content.h"
#include "components/export_assembly/open_handles.h"

class CTextAreas
{
public:
    /// Answers the new area's handle, 1 or more.
    int Open(const RectRecord& rect);
    void Add(int area, const TextItem& item);

    /// The area opened last and not closed yet, if any.
    CTextArea* GetOpen();

    /// The area, taken out; none for an unknown handle.
    std::optional<CTextArea> Close(int area) { return m_areas.Close(area); }

    /// The areas that were never closed, in the order of their opening.
    std::vector<CTextArea> CloseAll() { return m_areas.CloseAll(); }

private:
    COpenHandles<CTextArea> m_areas;
    int m_nOpenArea = 0;
};
