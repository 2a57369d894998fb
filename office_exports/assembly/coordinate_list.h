// The column and row boundaries of a table: the distinct edges of its cells, ascending.
#pragma once

#include "platform/format.h"

#include <cstdint>
#include <vector>

class CCoordinateList
{
public:
    using CList = std::vector<std::int32_t>;

    /// A cell's left, right, top and bottom edge.
    void AddRect(std::int32_t x1, std::int32_t x2, std::int32_t y1, std::int32_t y2);
    void SortUnique();

    /// Valid after SortUnique; empty lists have no first or last element.
    const CList& X() const { return m_x; }
    const CList& Y() const { return m_y; }

    static std::vector<double> CopyToArray(const CList& list);

    /// Writes the elements to the engine's debug output, whether or not tracing is on.
    static void Dump(const CList& list);

private:
    static void WriteDebugLine(int level, CStringView text);

    CList m_x, m_y;
};
