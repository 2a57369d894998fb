#pragma once

#include "api/exporter.h"
#include "frame/server/module_state.h"

/// Constructs one kind of exporter. The table of all kinds is the module's; the frame only walks it.
using ExporterFactory = CComPtr<IRvXExport> (*)();
using CExporterTable = std::span<const ExporterFactory>;

/// Hands out a new exporter of each kind in turn. A kind whose constructor leaves a last error is passed over.
class CRvxEnumExport final : public CComObject<IRvXEnumExports>
{
public:
    explicit CRvxEnumExport(CExporterTable table) : m_table(table) {}

    HRESULT Next(ULONG count, IRvXExport** exporter, ULONG* fetched) override;
    HRESULT Skip(std::int32_t count) override;
    HRESULT Reset() override;
    HRESULT Clone(IRvXEnumExports** clone) override;

private:
    CComPtr<IRvXExport> CreateNext();

    CModuleLock m_moduleLock;
    CExporterTable m_table;
    std::int64_t m_nPosition = 0;
};
