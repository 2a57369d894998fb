#pragma once

#include "api/exporter.h"
#include "frame/server/module_state.h"

/// Constructs one kind of exporter. The table of all kinds is the module's; the frame only walks it.
using ExporterFactory = CComPtr<IRvXExport> (*)();

/// Engines address a kind by its position among all kinds, whether or not the module has it.
constexpr std::int32_t kExporterKinds = 22;

struct CExporterKind
{
    std::int32_t position;
    ExporterFactory create;
};
using CExporterTable = std::span<const CExporterKind>;

/// Hands out a new exporter of each kind in turn, by position. A position without a kind is passed over, and so is
/// a PDF, spreadsheet or XPS exporter whose constructor left a last error: it lacks what it needs to run.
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
    ExporterFactory FindKind(std::int64_t position) const;

    CModuleLock m_moduleLock;
    CExporterTable m_table;
    std::int64_t m_nPosition = 0;
};
