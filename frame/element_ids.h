#pragma once

#include "platform/types.h"

#include <array>

enum class ElementKind
{
    Image,
    Text,
    Paragraph,
    RTF,
    Table,
    Rectangle,
    Line,
    Shadow,
    HTMLObject
};

/// Running element ids and CSS class names. Each kind counts from 1 for the life of its exporter.
class CElementIdGenerator
{
public:
    /// Empty for a number that is no kind.
    CString NextElementId(ElementKind kind);
    CString NextClassName();
    CString NextRotationClassName();

private:
    static constexpr std::array<CStringView, 9> kFormats{u"img%d",  u"txt%d",  u"p%d",      u"rtf%d",    u"tbl%d",
                                                         u"rect%d", u"line%d", u"shadow%d", u"htmlObj%d"};

    std::array<std::int64_t, kFormats.size()> m_nElements{};
    std::int64_t m_nClasses = 0;
    std::int64_t m_nRotationClasses = 0;
};
