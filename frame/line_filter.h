// Which lines of a report's tables a data export writes, by their "InternalType/LineType".
#pragma once

#include "platform/types.h"

/// Header and footer lines repeat on every page; an export may drop them, keep them all, or keep only the first
/// block of each. One filter serves one export, across all of its tables and pages.
class CLineFilter
{
public:
    /// From the option values: "1" drops, "2" keeps the first block, anything else keeps every header and footer;
    /// group lines are dropped when their option is exactly "1".
    CLineFilter(CStringView headerFooterMode, CStringView groupLineMode);
    CLineFilter() = default;

    /// Whether the next line of that type is written. A written line of another kind ends the blocks of header and
    /// footer lines seen so far; a dropped line ends nothing.
    bool Admits(int lineType);

private:
    enum class Mode
    {
        WriteAll,
        DropAll,
        FirstBlockOnly
    };

    struct CBlock
    {
        bool seen = false, closed = false;

        bool Admits(Mode mode);
    };

    Mode m_mode = Mode::WriteAll;
    bool m_bDropGroupLines = false;
    CBlock m_header, m_footer;
};
