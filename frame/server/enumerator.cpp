#include "frame/server/enumerator.h"

CComPtr<IRvXExport> CRvxEnumExport::CreateNext()
{
    while (m_nPosition < std::ssize(m_table))
    {
        CComPtr<IRvXExport> exporter = m_table[m_nPosition]();
        ++m_nPosition;
        if (exporter->GetLastError() == ExportError::None)
            return exporter;
    }
    return {};
}

HRESULT CRvxEnumExport::Next(ULONG, IRvXExport** exporter, ULONG* fetched)
{
    if (!exporter)
        return E_POINTER;
    *exporter = nullptr;
    // An exporter that cannot be constructed shows as none fetched.
    GuardCall(
        [&]
        {
            *exporter = CreateNext().Detach();
            return S_OK;
        });
    if (fetched)
        *fetched = *exporter ? 1 : 0;
    return S_OK;
}

HRESULT CRvxEnumExport::Skip(std::int32_t count)
{
    const std::int64_t wanted = m_nPosition + count;
    m_nPosition = std::clamp<std::int64_t>(wanted, 0, std::ssize(m_table) - 1);
    return m_nPosition == wanted ? S_OK : E_FAIL;
}

HRESULT CRvxEnumExport::Reset()
{
    m_nPosition = 0;
    return S_OK;
}

HRESULT CRvxEnumExport::Clone(IRvXEnumExports** clone)
{
    if (clone)
        *clone = nullptr;
    return E_NOTIMPL;
}
