/*
 * Checks the export module through its exported entry points, its enumerator and the engine's
 * bookkeeping, and through the command-line program built beside it. The fixture asks the loaded
 * module for functions by name and reads one exporter name at a time from the enumerator. The
 * order of kinds matters: positions, names and the program's listing must agree. The lifetime
 * checks depend on when exporters and the module object are released.
 */
#include "engine/utility/bookkeeping.h"
#include "platform/registry.h"
#include "tests/module/kinds.h"
#include "tests/support/export_test.h"

#include <sstream>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
class Server : public CExportTest
{
protected:
    HRESULT Call(const char* entryPoint) const { return GetFunction<HRESULT()>(m_module.GetHandle(), entryPoint)(); }

    static CString NextName(IRvXEnumExports& enumerator)
    {
        CComPtr<IRvXExport> exporter;
        // Starts at neither 0 nor 1, so the check below fails unless Next writes the count. Five
        // are asked for, yet at most one comes, still with S_OK.
        ULONG fetched = 7;
        EXPECT_EQ(enumerator.Next(5, exporter.Receive(), &fetched), S_OK);
        EXPECT_EQ(fetched, exporter ? 1U : 0U);
        return exporter ? GetExporterText(*exporter, &IRvXExport::GetName) : CString();
    }
};

TEST_F(Server, ExportsTwiceAndCanThenBeUnloaded)
{
    UseFormat("XML");
    ASSERT_THAT(Export(NumberedPagesReport(2), "first.xml"), Succeeds());
    EXPECT_THAT(NamesOf(Export(NumberedPagesReport(2), "second.xml")), ElementsAre("second.xml"));
    EXPECT_THAT(Read("out/first.xml"), HasSubstr("<Text>Page 2</Text>"));
    EXPECT_EQ(Read("out/first.xml"), Read("out/second.xml"));
    // One exporter serves both exports, and its page count runs on: the second reports pages 3 and
    // 4, not 1 and 2.
    EXPECT_THAT(m_listProgress, ElementsAre("open 0", "pages 1", "pages 2", "ready", "step 100", "open 0", "pages 3",
                                            "pages 4", "ready", "step 100"));

    EXPECT_EQ(Call("DllCanUnloadNow"), S_FALSE);
    m_pExporter = {};
    EXPECT_EQ(Call("DllCanUnloadNow"), S_OK);
}

TEST(ServerLifetime, IsRegisteredWithTheEngineOnlyWhileLoaded)
{
    {
        const CExportModule module;
        EXPECT_THAT(GetBookkeeping().moduleNames, ElementsAre(u"vxrv23ex"));
    }
    EXPECT_THAT(GetBookkeeping().moduleNames, IsEmpty());
    EXPECT_THAT(GetBookkeeping().moduleFiles, IsEmpty());
}

TEST_F(Server, OffersEachKindAtItsPositionInTheTable)
{
    const CComPtr<IRvXEnumExports> enumerator = m_module.CreateEnumerator();
    EXPECT_EQ(enumerator->Skip(4), S_OK);
    EXPECT_EQ(NextName(*enumerator), u"XML");
    // Skip(4) and one read leave the enumerator at position 5, so 16 more steps reach the end of
    // 21 kinds. Ending exactly there is S_OK; one step further is E_FAIL.
    EXPECT_EQ(enumerator->Skip(21 - 5), S_OK);
    EXPECT_EQ(enumerator->Skip(1), E_FAIL);
    EXPECT_EQ(enumerator->Reset(), S_OK);
    EXPECT_EQ(enumerator->Skip(14), S_OK);
    EXPECT_EQ(NextName(*enumerator), u"XHTML");
}

/// The identifiers that `rvexport formats` lists, in the enumerator's order.
Strings ListedFormats(const std::string& formats)
{
    Strings names;
    std::istringstream lines(formats);
    for (std::string line; std::getline(lines, line);)
        names.push_back(line.substr(0, line.find('\t')));
    return names;
}

TEST_F(Server, OffersAllKindsInTableOrderAndHidesPDFAndXPSWhenTheyCannotRun)
{
    Strings kinds;
    for (const CKind& kind : AllKinds())
        kinds.push_back(kind.format);
    EXPECT_EQ(ListedFormats(OutputOf({BinaryPath("rvexport"), "formats"})), kinds)
        << "tests/module/kinds.cpp holds every kind of the module, in the module's order";

    // Without the PDF engine module beside the module, and without the XPS printer.
    const std::string bin = CopyBuildWithout("bin", {"vxrv23xl.dll"});
    SetRegistry("[-HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Microsoft XPS Document "
                "Writer]\n");
    std::erase(kinds, "PDF");
    std::erase(kinds, "XPS");
    EXPECT_EQ(ListedFormats(OutputOf({bin + "/rvexport", "formats"})), kinds);
}

TEST_F(Server, RegistersItsClassAndNeverFailsToSaySo)
{
    EXPECT_EQ(Call("DllRegisterServer"), S_OK);
    EXPECT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, u"CLSID\\{3CBAE4E0-8880-11D2-96A3-0060086FEFD5}\\InprocServer32", u""),
              FromUtf8(BinaryPath("vxrv23ex.rvx")));
    // A path below /dev/null cannot be created, as that is no folder, so the registry cannot be
    // stored; registration still answers S_OK.
    SetEnvironment("RAVORA_REGISTRY", "/dev/null/registry.ini");
    EXPECT_EQ(Call("DllRegisterServer"), S_OK);
}
} // namespace
