/*
 * Loads the input into each exporter and, where it is accepted, checks that saving, loading and
 * saving again gives the same bytes.
 */
#include "engine/host/export_module.h"
#include "fuzz/harness_checks.h"
#include "fuzz/harnesses.h"
#include "platform/stream.h"

namespace
{
struct CExporters
{
    // Declared before the exporters, so that it is destroyed after they are released.
    CExportModule module;
    std::vector<CComPtr<IRvXExport>> all = module.CreateAll();
};

CByteArray Save(IRvXExport& exporter)
{
    const auto stream = MakeCom<CMemoryStream>();
    Require(exporter.SaveParameters(stream.Get()) == S_OK, "the options are saved");
    return stream->GetBytes();
}

bool Load(IRvXExport& exporter, CByteView bytes)
{
    return exporter.LoadParameters(MakeCom<CMemoryStream>(CByteArray(bytes.begin(), bytes.end())).Get()) == S_OK;
}
} // namespace

void LoadOptionsStream(CByteView input)
{
    // The exporters live on between inputs, so state that an earlier input left in them carries
    // over.
    static CExporters exporters;
    for (const CComPtr<IRvXExport>& exporter : exporters.all)
    {
        if (!Load(*exporter, input))
            continue;
        const CByteArray saved = Save(*exporter);
        Require(Load(*exporter, saved), "saved options load back");
        Require(Save(*exporter) == saved, "options loaded back are the ones saved");
    }
}
