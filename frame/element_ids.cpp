#include "frame/element_ids.h"

#include "platform/format.h"

CString CElementIdGenerator::NextElementId(ElementKind kind)
{
    const auto index = static_cast<std::size_t>(kind);
    return index < kFormats.size() ? Format(kFormats[index], ++m_nElements[index]) : CString();
}

CString CElementIdGenerator::NextClassName()
{
    return Format(u".cl%d", ++m_nClasses);
}

CString CElementIdGenerator::NextRotationClassName()
{
    return Format(u".r%d", ++m_nRotationClasses);
}
