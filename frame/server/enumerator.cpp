#include "frame/server/enumerator.h"

namespace
{
/// The kinds whose constructor may find that they cannot run: PDF, spreadsheet and XPS.
constexpr std::int64_t kKindsThatMayBeMissing[] = {2, 11, 13};
} // namespace

ExporterFactory CRvxEnumExport::FindKind(std::int64_t position) const
{
    const auto found = std::ranges::find(m_table, position, &CExporterKind::position);
    return found == m_table.end() ? nullptr : found->create;
}

CComPtr<IRvXExport> CRvxEnumExport::CreateNext()
{
    for (; m_nPosition >= 0 && m_nPosition < kExporterKinds; ++m_nPosition)
    {
        const ExporterFactory create = FindKind(m_nPosition);
        if (!create)
            continue;
        // When this throws, the position stays, and the caller sees none fetched.
        CComPtr<IRvXExport> exporter = create();
        if (std::ranges::count(kKindsThatMayBeMissing, m_nPosition) == 0 ||
            exporter->GetLastError() == ExportError::None)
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
    const std::int64_t wanted = m_nPosition + count;
    m_nPosition = std::clamp<std::int64_t>(wanted, 0, kExporterKinds - 1);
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
