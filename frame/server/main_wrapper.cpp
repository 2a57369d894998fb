/*
 * Makes the exporter enumerators reachable through COM. GetMainWrapperClassObject gives out a
 * factory, the factory creates a CMainWrapper, and a query to that for IRvXEnumExports creates an
 * enumerator over the table. Only a span is handed down this chain; the table itself is not
 * copied. RegisterMainWrapper writes the registry entries by which COM finds the class and its
 * file.
 */
#include "frame/server/main_wrapper.h"

#include "platform/registry.h"

namespace
{
constexpr CStringView kProgId = u"Main Wrapper";
constexpr CStringView kClassIdText = u"{3CBAE4E0-8880-11D2-96A3-0060086FEFD5}";

/// The outer object: it holds the count and the identity, its nested part the interface.
class CMainWrapper final : public CComCounted<IUnknown>
{
public:
    explicit CMainWrapper(CExporterTable table) : m_table(table) {}

    HRESULT QueryInterface(const GUID& id, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (id != IUnknown::IID)
            return m_xMainWrapper.QueryInterface(id, object);
        *object = CComPtr<IUnknown>(this).Detach();
        return S_OK;
    }

private:
    class XMainWrapper final : public IRvXInterface
    {
    public:
        explicit XMainWrapper(CMainWrapper& outer) : m_outer(outer) {}

        HRESULT QueryInterface(const GUID& id, void** object) override
        {
            if (!object)
                return E_POINTER;
            // The enumerator is an object of its own with its own count, so two queries give two
            // independent walks from position 0.
            if (id == IRvXEnumExports::IID)
                return GuardCall([&] { return MakeCom<CRvxEnumExport>(m_outer.m_table)->QueryInterface(id, object); });
            if (id != IRvXInterface::IID)
                return E_NOINTERFACE;
            *object = CComPtr<IRvXInterface>(this).Detach();
            return S_OK;
        }

        // The nested object lives inside the outer one and has no count of its own: a reference to
        // it must keep the outer object alive.
        ULONG AddRef() override { return m_outer.AddRef(); }
        ULONG Release() override { return m_outer.Release(); }

    private:
        CMainWrapper& m_outer;
    };

    CModuleLock m_moduleLock;
    CExporterTable m_table;
    XMainWrapper m_xMainWrapper{*this};
};

class CMainWrapperFactory final : public CComObject<IClassFactory>
{
public:
    explicit CMainWrapperFactory(CExporterTable table) : m_table(table) {}

    HRESULT CreateInstance(IUnknown* outer, const GUID& id, void** object) override
    {
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The reference held here ends with the statement. The object survives only through the
        // one that QueryInterface gives out, and a refused id destroys it.
        return GuardCall([&] { return MakeCom<CMainWrapper>(m_table)->QueryInterface(id, object); });
    }

    HRESULT LockServer(int lock) override
    {
        lock ? CModuleLock::Lock() : CModuleLock::Unlock();
        return S_OK;
    }

private:
    CModuleLock m_moduleLock;
    CExporterTable m_table;
};
} // namespace

HRESULT GetMainWrapperClassObject(CExporterTable table, const GUID& id, void** object)
{
    return GuardCall([&] { return MakeCom<CMainWrapperFactory>(table)->QueryInterface(id, object); });
}

bool RegisterMainWrapper()
{
    const CString classKey = u"CLSID\\" + CString(kClassIdText);
    const CString serverKey = classKey + u"\\InprocServer32";
    // The first write that fails ends the chain; entries written before it stay.
    return RegSetValue(HKEY_CLASSES_ROOT, CString(kProgId) + u"\\CLSID", {}, kClassIdText) &&
           RegSetValue(HKEY_CLASSES_ROOT, classKey + u"\\ProgID", {}, kProgId) &&
           RegSetValue(HKEY_CLASSES_ROOT, serverKey, {}, GetOwnFileName()) &&
           RegSetValue(HKEY_CLASSES_ROOT, serverKey, u"ThreadingModel", u"Apartment");
}
