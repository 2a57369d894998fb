#pragma once

#include <cstdint>

/// The rectangle of an object in pixels of the page: what the layouter and the RTF converter see of every object of
/// the HTML and the XHTML family.
struct CHTMLRvObjectBase
{
    std::int64_t m_nLeft = 0, m_nTop = 0, m_nRight = 0, m_nBottom = 0;

    std::int64_t GetWidth() const { return m_nRight - m_nLeft; }
    std::int64_t GetHeight() const { return m_nBottom - m_nTop; }
};
