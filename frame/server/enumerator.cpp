/*
 * Walks a table of exporter kinds by position and makes one new exporter per successful Next. The
 * table need not be sorted or gapless: each position is searched for, and the highest one ends the
 * walk. Next, Skip and Reset share the current position, which starts at 0.
 */
#include "frame/server/enumerator.h"

const CExporterKind* CRvxEnumExport::FindKind(std::int64_t position) const
{
    const auto found = std::ranges::find(m_table, position, &CExporterKind::position);
    return found == m_table.end() ? nullptr : &*found;
}

std::int64_t CRvxEnumExport::GetLastPosition() const
{
    return m_table.empty() ? -1 : std::ranges::max(m_table, {}, &CExporterKind::position).position;
}

CComPtr<IRvXExport> CRvxEnumExport::CreateNext()
{
    // With kinds at 0 and 3 only, the call after the first passes over 1 and 2 and creates 3. For
    // an empty table the last position is -1, so the loop never starts.
    for (const std::int64_t last = GetLastPosition(); m_nPosition >= 0 && m_nPosition <= last; ++m_nPosition)
    {
        const CExporterKind* kind = FindKind(m_nPosition);
        if (!kind)
            continue;
        // When this throws, the position stays, and the caller sees none fetched.
        CComPtr<IRvXExport> exporter = kind->create();
        if (!kind->mayLackWhatItNeeds || exporter->GetLastError() == ExportError::None)
        {
            ++m_nPosition;
            return exporter;
        }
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
    // With a last position of 5, skipping 10 from 2 wants 12, stops at 5 and answers E_FAIL.
    const std::int64_t wanted = m_nPosition + count;
    m_nPosition = std::clamp<std::int64_t>(wanted, 0, std::max<std::int64_t>(GetLastPosition(), 0));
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
