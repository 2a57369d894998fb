/*
 * Binds the entry points of two signature libraries and keeps the four product loaders together.
 * The constructor tries to load them all; the queries afterwards build on that result, and some
 * also look in the registry or for a file.
 */
#include "frame/signing/signature_products.h"

#include "frame/exporter.h"
#include "platform/registry.h"

void CDigiSealAPIDLL::ResolveFunctions()
{
    Resolve(AcquireSilentContext, "digiSealAPIAcquireSilentContext");
    Resolve(Sign, "digiSealAPISign");
    Resolve(FreeContext, "digiSealAPIFreeContext");
}

void CESiqiaAPIDLL::ResolveFunctions()
{
    Resolve(InitializeAPI, "OLSC_InitializeAPI");
    Resolve(ReleaseAPI, "OLSC_ReleaseAPI");
    Resolve(SetJob, "OLSC_SetJob");
    Resolve(CloseJob, "OLSC_CloseJob");
    Resolve(SetData, "OLSC_SetData");
    Resolve(GetData, "OLSC_GetData");
    Resolve(DoJob, "OLSC_DoJob");
}

CSignatureProducts::CSignatureProducts(const CString& folder)
    : m_digiSeal(folder), m_digiSealServer(folder), m_eSiqia(folder), m_eSiqiaExtended(folder)
{
    // A product that is not there is no error: the answer is dropped here and read again through
    // IsLoaded.
    m_digiSeal.Load();
    m_digiSealServer.Load();
    m_eSiqia.Load();
    m_eSiqiaExtended.Load();
}

bool CSignatureProducts::IsAnyAvailable()
{
    // A loaded library alone is not enough for the first two products; their registry entries must
    // exist too.
    return (m_digiSeal.IsLoaded() && RegQueryValue(HKEY_LOCAL_MACHINE, u"SOFTWARE\\digiSeal", u"digiSeal")) ||
           (m_eSiqia.IsLoaded() && RegKeyExists(HKEY_LOCAL_MACHINE, u"Software\\SignCubes")) ||
           m_eSiqiaExtended.IsAvailable() || m_digiSealServer.IsAvailable();
}

std::optional<SignatureProvider> CSignatureProducts::FindLoaded(SignatureProvider wanted) const
{
    const std::pair<SignatureProvider, const CRuntimeModule*> products[] = {
        {SignatureProvider::DigiSeal, &m_digiSeal},
        {SignatureProvider::ESiqia, &m_eSiqia},
        {SignatureProvider::ESiqiaExtended, &m_eSiqiaExtended},
        {SignatureProvider::DigiSealServer, &m_digiSealServer},
    };
    // The table's order is the preference for FirstUsable: with the second and the fourth loaded,
    // the second is answered. A number outside the enumeration matches no row.
    for (const auto& [provider, loader] : products)
    {
        if ((wanted == provider || wanted == SignatureProvider::FirstUsable) && loader->IsLoaded())
            return provider;
    }
    return std::nullopt;
}

bool CRvxExporter::IsSignatureAvailable() const
{
    return m_pSignatureProducts->IsAnyAvailable();
}
