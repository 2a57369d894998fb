/*
 * Answers an exporter's questions during a job: the number separators, which are taken from the
 * job once at construction, and the writing of resource files into a folder.
 */
#include "engine/host/host_object.h"

#include "engine/host/toolbar_resources.h"

#include "platform/text.h"

// The decimal separator is stored as a character code, so 46 gives "."; the thousands separator is
// stored as text.
CHostObject::CHostObject(const CPropertyEntry& job)
    : m_sDecimalSeparator(1, static_cast<char16_t>(job.GetInt(u"sDecimalSep", u','))),
      m_sThousandsSeparator(job.GetText(u"Engine/ThousandsSep"))
{
}

HRESULT CHostObject::GetText(std::int32_t, HostText request, char16_t* buffer, std::uint32_t capacity)
{
    if (request != HostText::DecimalSeparator && request != HostText::ThousandsSeparator)
        return E_INVALIDARG;
    // Only the two known requests get here; for others the buffer is left untouched.
    CopyToBuffer(request == HostText::DecimalSeparator ? m_sDecimalSeparator : m_sThousandsSeparator, buffer, capacity);
    return S_OK;
}

HRESULT CHostObject::WriteResources(LPCWSTR pattern, LPCWSTR folder, BSTR* fileNames)
{
    CString names;
    HRESULT result = S_OK;
    try
    {
        for (const CString& name : WriteNamedResources(ViewOf(pattern), ViewOf(folder)))
            names.append(names.empty() ? u"" : u"\t").append(name);
    }
    catch (const std::exception&)
    {
        // A pattern that is no regular expression, or a folder that cannot be written.
        result = E_FAIL;
    }
    // The names, joined by tabs, are stored even after a failure. If storing fails too, that error
    // is the one returned.
    const HRESULT stored = SysReAllocString(fileNames, names);
    return FAILED(stored) ? stored : result;
}
