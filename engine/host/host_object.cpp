#include "engine/host/host_object.h"

#include "platform/text.h"

CHostObject::CHostObject(const CPropertyEntry& job)
    : m_sDecimalSeparator(1, static_cast<char16_t>(job.GetInt(u"sDecimalSep", u','))),
      m_sThousandsSeparator(job.GetText(u"Engine/ThousandsSep"))
{
}

HRESULT CHostObject::GetText(std::int32_t, HostText request, char16_t* buffer, std::uint32_t capacity)
{
    if (request != HostText::DecimalSeparator && request != HostText::ThousandsSeparator)
        return E_INVALIDARG;
    CopyToBuffer(request == HostText::DecimalSeparator ? m_sDecimalSeparator : m_sThousandsSeparator, buffer, capacity);
    return S_OK;
}

HRESULT CHostObject::WriteResources(LPCWSTR, LPCWSTR, BSTR* fileNames)
{
    // The engine has no named resources yet, so no pattern matches.
    return SysReAllocString(fileNames, {});
}
