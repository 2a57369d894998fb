#pragma once

#include "api/exporter.h"
#include "frame/server/module_state.h"

/// Constructs one kind of exporter. The table of all kinds is the module's; the frame only walks it.
using ExporterFactory = CComPtr<IRvXExport> (*)();

/// A kind of exporter at its position among all kinds: engines address a kind so, whether or not the module has it.
struct CExporterKind
{
    std::int32_t position;
    ExporterFactory create;
    /// Its constructor may find that what the kind needs to run is missing (a module, a printer), and then leaves a
    /// last error: the kind is passed over.
    bool mayLackWhatItNeeds = false;
};
using CExporterTable = std::span<const CExporterKind>;

/// Hands out a new exporter of each kind in turn, by position, up to the table's last. A position without a kind is
/// passed over, and so is a kind that may lack what it needs to run when its constructor left a last error.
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
    const CExporterKind* FindKind(std::int64_t position) const;
    std::int64_t GetLastPosition() const;

    CModuleLock m_moduleLock;
    CExporterTable m_table;
    std::int64_t m_nPosition = 0;
};
