/*
 * Checks that a DOCX export fails with a telling message when the .NET assembly it relies on is
 * absent, incomplete or without its framework. The sandbox builds a copy of the module's folder
 * with a chosen assembly, and a second fixture, created by hand, loads the module from that copy
 * and exports through it.
 */
#include "tests/support/export_test.h"

using testing::HasSubstr;

namespace
{
/// Drives the DOCX exporter of a module that lies beside another export assembly, or none.
class CLoadingTest final : public CExportTest
{
public:
    // Objects of this class are made directly rather than by TEST_F, which is why TestBody, pure
    // virtual in the base, has an empty body. The using declarations open protected members to the
    // other fixture.
    explicit CLoadingTest(const std::string& module) : CExportTest("DOCX", module) {}
    void TestBody() override {}

    using CExportTest::Export;
    using CExportTest::SetRegistry;
};

class AssemblyLoading : public CSandboxTest
{
protected:
    /// The module and its neighbours, with the assembly replaced; answers the module's path.
    std::string CopyModule(const std::string& assembly) const
    {
        constexpr std::string_view kAssembly = "vornik.Ravora23.Export.x64.dll";
        const std::filesystem::path folder = Path("bin");
        std::filesystem::create_directories(folder);
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(BinaryPath("rvexport")).parent_path()))
        {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name != kAssembly && !name.ends_with("_tests"))
                std::filesystem::copy_file(entry.path(), folder / name);
        }
        if (!assembly.empty())
            std::filesystem::copy_file(assembly, folder / kAssembly);
        return folder / "vxrv23ex.rvx";
    }
};

TEST_F(AssemblyLoading, FailsEveryExportWhileTheAssemblyCannotServe)
{
    struct CCase
    {
        std::string name, assembly, registry, message;
    };
    const CCase cases[] = {
        {"without the assembly", "", "", "vornik.Ravora23.Export.x64.dll, or one of its functions, is missing"},
        {"without its entry points", PARTIAL_ASSEMBLY, "", "or one of its functions, is missing"},
        {"without .NET", BinaryPath("vornik.Ravora23.Export.x64.dll"),
         "[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full]\n", ".NET Framework"},
    };
    for (const CCase& c : cases)
    {
        // The folder must go before each case, since copy_file fails on a file that already
        // exists.
        std::filesystem::remove_all(Path("bin"));
        // An empty assembly path leaves the folder without one; the third case copies the real
        // assembly, so only the removed registry key can make it fail.
        CLoadingTest test(CopyModule(c.assembly));
        if (!c.registry.empty())
            test.SetRegistry(c.registry);
        // The same exporter, asked again, must not take a half-loaded assembly for a loaded one.
        for (int attempt = 1; attempt <= 2; ++attempt)
        {
            const CExportOutcome outcome = test.Export(NumberedPagesReport(1), "r.docx");
            EXPECT_EQ(outcome.lastError, ExportError::CannotOpen) << c.name << ", attempt " << attempt;
            EXPECT_THAT(ToUtf8(outcome.errorText), HasSubstr(c.message)) << c.name << ", attempt " << attempt;
            EXPECT_TRUE(outcome.files.empty());
        }
    }
}
} // namespace
