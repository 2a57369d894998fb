#include "office_exports/assembly/coordinate_list.h"

#include "api/host_module.h"

#include <algorithm>

namespace
{
void SortUniqueList(CCoordinateList::CList& list)
{
    std::ranges::stable_sort(list);
    list.erase(std::unique(list.begin(), list.end()), list.end());
}
} // namespace

void CCoordinateList::AddRect(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2)
{
    m_x.push_back(x1);
    m_x.push_back(x2);
    m_y.push_back(y1);
    m_y.push_back(y2);
}

void CCoordinateList::SortUnique()
{
    SortUniqueList(m_x);
    SortUniqueList(m_y);
}

std::vector<double> CCoordinateList::CopyToArray(const CList& list)
{
    return {list.begin(), list.end()};
}

void CCoordinateList::Dump(const CList& list)
{
    CString text;
    for (const std::int32_t value : list)
        AppendFormat(text, u"%d ", value);
    WriteDebugLine(0, text);
}

void CCoordinateList::WriteDebugLine(int level, CStringView text)
{
    const CString line = u"CoordinateList" + CString(text);
    HostDebugOutput(level, line.c_str());
}
