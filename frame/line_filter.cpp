/*
 * Decides line by line whether a table line is exported, carrying the state of the header and
 * footer blocks from one call to the next, so each line must be asked about once and in report
 * order.
 */
#include "frame/line_filter.h"

#include "api/report_objects.h"

CLineFilter::CLineFilter(CStringView headerFooterMode, CStringView groupLineMode)
    : m_mode(headerFooterMode == u"1"   ? Mode::DropAll
             : headerFooterMode == u"2" ? Mode::FirstBlockOnly
                                        : Mode::WriteAll),
      m_bDropGroupLines(groupLineMode == u"1")
{
}

bool CLineFilter::Admits(int lineType)
{
    switch (lineType)
    {
    case LineType::Header:
        return m_header.Admits(m_mode);
    case LineType::Footer:
        return m_footer.Admits(m_mode);
    case LineType::GroupHeader:
    case LineType::GroupFooter:
        if (m_bDropGroupLines)
            return false;
        [[fallthrough]];
    default:
        // A block closes only once one of its lines was written: in FirstBlockOnly mode, header,
        // header, body, header admits the first three.
        m_header.closed |= m_header.seen;
        m_footer.closed |= m_footer.seen;
        return true;
    }
}

bool CLineFilter::CBlock::Admits(Mode mode)
{
    if (mode == Mode::DropAll || (mode == Mode::FirstBlockOnly && closed))
        return false;
    seen = true;
    return true;
}
