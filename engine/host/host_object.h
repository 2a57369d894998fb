#pragma once

#include "api/host_interface.h"
#include "engine/utility/property_tree.h"

/// What an exporter can ask of the engine during a job.
class CHostObject final : public CComObject<IRvXHost>
{
public:
    explicit CHostObject(const CPropertyEntry& job);

    HRESULT GetText(std::int32_t job, HostText request, char16_t* buffer, std::uint32_t capacity) override;
    HRESULT WriteResources(LPCWSTR pattern, LPCWSTR folder, BSTR* fileNames) override;

private:
    CString m_sDecimalSeparator, m_sThousandsSeparator;
};
