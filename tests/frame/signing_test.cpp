/*
 * Checks how exporters sign their results, by placing recording products beside a copied module
 * and comparing the calls, the reported files, the files on disk and the error text. The fixture
 * makes the folder, Install adds products to it, UseFormat then makes an exporter, and
 * ExportSigned runs a report with a single cell through it. Tests steer the products through
 * environment variables that hold the beginning of the call to fail or warn, and Calls reads the
 * log back. The tests that compare calls case by case clear the output folder and the log before
 * each case.
 */
#include "api/report_objects.h"
#include "platform/file_dialog.h"
#include "tests/support/export_test.h"
#include "tests/support/invoice_converter.h"

#include <fstream>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace
{
namespace fs = std::filesystem;

// The providers 1 to 4 in the cases below stand for digiSeal, eSiqia, its extended interface and
// the digiSeal server, in this order.
const std::string kDigiSeal = "digiSealAPI.dll", kESiqia = "siqCnn.dll", kESiqiaExtended = "esicAPI.dll",
                  kDigiSealServer = "dsServerAPI.dll";

/// A copy of the module in a moduleFolder of its own, where a test installs products beside it.
struct CModuleCopy
{
    // mkdtemp replaces the six X's, so each instance gets a folder of its own and tests running
    // side by side do not meet.
    CModuleCopy() : moduleFolder(fs::temp_directory_path() / "ravora-module-XXXXXX")
    {
        // mkdtemp writes the final name into its argument, so it works on a copy that is stored
        // back afterwards.
        std::string name = moduleFolder;
        // The destructor does not run after this exception, but no folder was made that it would
        // have to remove.
        if (!mkdtemp(name.data()))
            throw std::runtime_error("no moduleFolder for the module");
        moduleFolder = name;
        // The engine's modules stay where they are; the module itself must be here, since it looks for the
        // products in its own folder.
        for (const fs::directory_entry& entry : fs::directory_iterator(BinaryPath("")))
        {
            const std::string extension = entry.path().extension();
            // Only libraries and language files are linked; the filter passes over the extension
            // .rvx, so the two modules below arrive as real files.
            if (extension == ".dll" || extension == ".so" || extension == ".lng")
                fs::create_symlink(entry.path(), moduleFolder / entry.path().filename());
        }
        fs::copy_file(BinaryPath("vxrv23ex.rvx"), moduleFolder / "vxrv23ex.rvx");
        fs::copy_file(BinaryPath("../signature_products/signing_probe.rvx"), moduleFolder / "signing_probe.rvx");
    }
    // A copied object would share the folder, and the first destructor to run would delete it
    // under the other.
    CModuleCopy(const CModuleCopy&) = delete;
    CModuleCopy& operator=(const CModuleCopy&) = delete;
    // remove_all deletes the links themselves and not what they point to, so the engine's modules
    // survive.
    ~CModuleCopy() { fs::remove_all(moduleFolder); }

    // Signing names this struct as its first base, so the folder exists before CExportTest gets
    // the path of the module, and it is removed only after that base has been destroyed.
    fs::path moduleFolder;
};

/// The text exporter signs its result with whichever stand-in product a test installs.
class Signing : protected CModuleCopy, public CExportTest
{
protected:
    /// The module is this build's, or the probe whose exporters sign as the PDF and picture exporters do.
    explicit Signing(const std::string& module = "vxrv23ex.rvx") : CExportTest({}, moduleFolder / module)
    {
        // Matches treats an empty variable as if it were not set, so no call warns or fails until
        // a test names a prefix. Setting all three here also overwrites what an earlier test may
        // have left in the process.
        SetEnvironment("RAVORA_SIGNING_WARN", "");
        SetEnvironment("RAVORA_SIGNING_LOG", Path("calls.log"));
        SetEnvironment("RAVORA_SIGNING_FAIL", "");
        SetRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\digiSeal]\ndigiSeal=installed\n"
                    "[HKEY_LOCAL_MACHINE\\Software\\SignCubes]\n");
    }
    /// Before the exporter is made, which loads the products.
    void Install(const std::string& product, const std::string& variant = "complete")
    {
        // copy_file throws when the target exists, so a test can install each product only once,
        // in one variant.
        fs::copy_file(BinaryPath("../signature_products/" + variant + "/" + product), moduleFolder / product);
        // The extended product counts as available only with its configuration beside it, which
        // TakesTheFirstProductThatIsThereOrSignsNothing checks by renaming this file.
        if (product == kESiqiaExtended)
            std::ofstream(moduleFolder / "esicConfig.xml") << "<config/>";
    }

    CExportOutcome ExportSigned(int provider, const std::string& format, const Options& more = {})
    {
        // Tests that need another format, or a fresh exporter after a change to the products, call
        // UseFormat themselves first.
        if (!m_pExporter)
            UseFormat("TXT");
        Options options{{"Export.SignResult", "1"},
                        {"Export.SignatureProvider", std::to_string(provider)},
                        {"Export.SignatureFormat", format}};
        options.insert(options.end(), more.begin(), more.end());
        return Export(ReportJson({PageJson({TableJson({{LineType::Body, {"a"}}})})}), m_sFile, options);
    }

    /// The calls that the products saw, with the test's folders left out of the names.
    Strings Calls() const
    {
        // The products create the log with their first call, so no file means no calls. Every
        // occurrence of the two folders is then cut out, so that a sign call with full paths reads
        // "digiSealAPISign(r.csv, r.csv.pk7, pk7, 1)" wherever the temporary folders lie.
        std::string log = fs::exists(Path("calls.log")) ? Read("calls.log") : "";
        for (const std::string& folder : {Path("out/"), moduleFolder.string() + "/"})
            for (std::size_t at; (at = log.find(folder)) != std::string::npos;)
                log.erase(at, folder.size());
        Strings calls;
        // Each record ends with a newline, so a line is taken from start up to the next one, and
        // start then moves past it.
        for (std::size_t start = 0, end; (end = log.find('\n', start)) != std::string::npos; start = end + 1)
            calls.push_back(log.substr(start, end - start));
        return calls;
    }

    /// The user picks "out/packed.zip" in the destination dialog.
    void ChooseArchiveInTheDialog()
    {
        // The handler runs when the export shows its dialog, not here, so this has to be called
        // before the export.
        m_user.Expect(
            [this](CDialog& dialog)
            {
                EXPECT_TRUE(dialog.Dispatch({CFileDialog::kFileTypeList, 1}));
                EXPECT_TRUE(dialog.Dispatch({CFileDialog::kFolderField, 0, FromUtf8(Path("out"))}));
                // The name is typed without an extension;
                // SignsWhatGoesIntoAnArchiveChosenInTheDialog expects the archive as packed.zip.
                EXPECT_TRUE(dialog.Dispatch({CFileDialog::kFileNameField, 0, u"packed"}));
                EXPECT_TRUE(dialog.Dispatch({IDOK}));
            });
    }

    // Tests for the PDF and picture exporters change this to a name with the matching extension
    // before they export.
    std::string m_sFile = "r.csv";
};

// Runs each provider through success, refusal and failure at different calls. The format decides
// what remains: p7s leaves the document and a signature beside it, while p7m and pk7 leave only
// the signed file. After a failure the plain document has to be there, alone.
TEST_F(Signing, CallsEachProductAsItExpectsAndKeepsTheFilesRight)
{
    struct CCase
    {
        bool signs;
        int provider;
        std::string format, option, failAt;
        // The results are the names the export reports, and onDisk is what the output folder
        // really holds; a leftover file would show up only in the second.
        Strings calls, results, onDisk;
    };
    // The cases pick single calls from these lists by index, so their order matters: digiSeal[0]
    // acquires the context and digiSeal[2] frees it.
    const Strings digiSeal = {"digiSealAPIAcquireSilentContext()", "digiSealAPISign(r.csv, r.csv.pk7, pk7, 1)",
                              "digiSealAPIFreeContext()"};
    // Entries 0 and 8 open and release the interface, 1 and 7 open and close the job; the failing
    // cases are put together from these.
    const Strings eSiqia = {"OLSC_InitializeAPI()",
                            "OLSC_SetJob(0x2000)",
                            "OLSC_SetData(0x80001030, r.csv)",
                            "OLSC_SetData(0x80001070, 0x1001)",
                            "OLSC_SetData(0x80001040, r.csv.p7m)",
                            "OLSC_SetData(0x80001090, 0x0)",
                            "OLSC_DoJob()",
                            "OLSC_CloseJob()",
                            "OLSC_ReleaseAPI()"};
    // The 4 is the count the exporter passes in, recorded before the product overwrites it with 3.
    const auto extended = [](const std::string& format, const std::string& engine)
    {
        return Strings{"initEsicAPI(esicConfig.xml)", "getEngineList(4)",
                       "signData(r.csv 12 5, r.csv." + format + " 4 2, " + engine + ")", "shutdownEsicAPI()"};
    };
    // The kind follows from the format: the cases below pass 2 for p7s, 4 for p7m and 1 for pk7.
    const auto server = [](const std::string& format, int kind)
    {
        return Strings{"dsServerAPIAcquireContext(srv, 4711, x, y)",
                       "dsServerAPIAcquireJobSpec()",
                       "dsServerAPISetInputFile(r.csv)",
                       "dsServerAPISetOutputFile(r.csv." + format + ")",
                       "dsServerAPISetSignatureParam(1, " + std::to_string(kind) + ")",
                       "dsServerAPIProcessJob()",
                       "dsServerAPIResetInput()",
                       "dsServerAPIResetOutput()",
                       "dsServerAPIFreeJobSpec()",
                       "dsServerAPIFreeContext()"};
    };
    // The blanks around the separators must be dropped: this text has to reach the product as
    // "srv, 4711, x, y".
    const std::string serverOption = "srv : 4711 | x | y";
    // The underscore is needed because unsigned is a keyword.
    const Strings unsigned_ = {"r.csv"};
    // Cleanup has to match what succeeded. When OLSC_SetData fails, the job is closed and the
    // interface released; when OLSC_SetJob fails, only the release follows; when
    // OLSC_InitializeAPI fails, nothing does. The server likewise skips dsServerAPIResetOutput
    // when setting the output failed. Cases with an empty list of calls are refused before a
    // product is touched: a format the provider does not take, an option without a port such as
    // "srv|x|y", or the unknown provider 7. For provider 3 the option picks the engine: 1 gives
    // Intarsys, 0 and 2 give SecCommerce, and 3 finds none, so only the shutdown follows.
    const CCase cases[] = {
        {true,
         1,
         "p7s",
         "",
         "",
         {digiSeal[0], "digiSealAPISign(r.csv, r.csv.p7s, p7s, 1)", digiSeal[2]},
         {"r.csv", "r.csv.p7s"},
         {"r.csv", "r.csv.p7s"}},
        {true, 1, "PK7", "", "", digiSeal, {"r.csv.pk7"}, {"r.csv.pk7"}},
        {false, 1, "pk7", "", "digiSealAPISign", digiSeal, unsigned_, unsigned_},
        {false, 1, "pk7", "", "digiSealAPIAcquire", {digiSeal[0]}, unsigned_, unsigned_},
        {false, 1, "pdf", "", "", {}, unsigned_, unsigned_},
        {true, 2, "p7m", "", "", eSiqia, {"r.csv.p7m"}, {"r.csv.p7m"}},
        {false,
         2,
         "p7m",
         "",
         "OLSC_SetData(0x80001040",
         {eSiqia[0], eSiqia[1], eSiqia[2], eSiqia[3], eSiqia[4], eSiqia[7], eSiqia[8]},
         unsigned_,
         unsigned_},
        {false, 2, "p7m", "", "OLSC_SetJob", {eSiqia[0], eSiqia[1], eSiqia[8]}, unsigned_, unsigned_},
        {false, 2, "p7m", "", "OLSC_Initialize", {eSiqia[0]}, unsigned_, unsigned_},
        {false, 2, "pk7", "", "", {}, unsigned_, unsigned_},
        {true, 3, "p7s", "1", "", extended("p7s", "Intarsys"), {"r.csv", "r.csv.p7s"}, {"r.csv", "r.csv.p7s"}},
        {true, 3, "p7m", "0", "", extended("p7m", "SecCommerce"), {"r.csv.p7m"}, {"r.csv.p7m"}},
        {false,
         3,
         "p7s",
         "3",
         "",
         {"initEsicAPI(esicConfig.xml)", "getEngineList(4)", "shutdownEsicAPI()"},
         unsigned_,
         unsigned_},
        {false, 3, "p7m", "2", "signData", extended("p7m", "SecCommerce"), unsigned_, unsigned_},
        {false, 3, "p7m", "2", "initEsicAPI", {"initEsicAPI(esicConfig.xml)"}, unsigned_, unsigned_},
        {true, 4, "p7s", serverOption, "", server("p7s", 2), {"r.csv", "r.csv.p7s"}, {"r.csv", "r.csv.p7s"}},
        {true, 4, "p7m", serverOption, "", server("p7m", 4), {"r.csv.p7m"}, {"r.csv.p7m"}},
        {false,
         4,
         "pk7",
         serverOption,
         "dsServerAPISetOutputFile",
         {server("pk7", 1)[0], server("pk7", 1)[1], server("pk7", 1)[2], server("pk7", 1)[3],
          "dsServerAPIGetLastError()", "dsServerAPIResetInput()", "dsServerAPIFreeJobSpec()",
          "dsServerAPIFreeContext()"},
         unsigned_,
         unsigned_},
        {false, 4, "p7s", "srv|x|y", "", {}, unsigned_, unsigned_},
        {false, 7, "p7s", "", "", {}, unsigned_, unsigned_},
    };
    // With all four products present, the provider number alone decides which one is called, and a
    // case that must be refused cannot pass merely because its product is absent.
    for (const std::string& product : {kDigiSeal, kESiqia, kESiqiaExtended, kDigiSealServer})
        Install(product);
    for (const CCase& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.provider) + " " + test.format + " " + test.failAt);
        // Without this, a signed file or a logged call from the case before would be counted for
        // this one.
        fs::remove_all(Path("out"));
        fs::remove(Path("calls.log"));
        SetEnvironment("RAVORA_SIGNING_FAIL", test.failAt);
        UseFormat("TXT");
        const CExportOutcome outcome =
            ExportSigned(test.provider, test.format, {{"Export.SignatureProvider.Option", test.option}});
        if (test.signs)
            EXPECT_THAT(outcome, Succeeds());
        else
        {
            EXPECT_THAT(outcome, FailsWith(ExportError::StepFailed));
            EXPECT_EQ(ToUtf8(outcome.errorText), "Digital Signature failed!");
        }
        EXPECT_THAT(Calls(), ElementsAreArray(test.calls));
        EXPECT_THAT(NamesOf(outcome), ElementsAreArray(test.results));
        EXPECT_THAT(List("out"), ElementsAreArray(test.onDisk));
        // The last expected name is the signed file in both forms: r.csv.p7s after r.csv, or
        // r.csv.p7m alone. It must begin with the mark that WriteSigned puts first.
        if (test.signs && test.onDisk.back() != "r.csv")
        {
            EXPECT_EQ(Read("out/" + test.onDisk.back()).substr(0, 7), "signed ");
        }
    }
}

// Products built with RAVORA_INCOMPLETE_PRODUCT each lack one function, in three of the four cases
// one that is needed only at the very end, to free or shut down. Finding that out after signing
// would be too late.
TEST_F(Signing, NeverCallsAProductThatLacksAnEntryPoint)
{
    for (const std::string& product : {kDigiSeal, kESiqia, kESiqiaExtended, kDigiSealServer})
        Install(product, "incomplete");
    for (int provider = 1; provider <= 4; ++provider)
    {
        UseFormat("TXT");
        EXPECT_THAT(ExportSigned(provider, "p7s", {{"Export.SignatureProvider.Option", "srv:1|x|y"}}),
                    FailsWith(ExportError::StepFailed))
            << provider;
    }
    // Not even the first call may happen: if a context were acquired before the lookup of the
    // function that frees it, it could not be given back.
    EXPECT_THAT(Calls(), IsEmpty());
    EXPECT_THAT(m_sTrace, testing::HasSubstr("function is not defined"));
    // The providers write to the same name in turn, so one unsigned document is left after four
    // failures.
    EXPECT_THAT(List("out"), ElementsAre("r.csv"));
}

TEST_F(Signing, TakesTheFirstProductThatIsThereOrSignsNothing)
{
    UseFormat("TXT");
    // Two options are read as one text: "00" means that no product is available and that signing
    // is off by default.
    EXPECT_EQ(Get("Export.SignResultAvailable") + Get("Export.SignResult"), "00");
    // Provider 0 leaves the choice to the exporter; with no product to choose, the document is
    // still reported, unsigned.
    EXPECT_THAT(NamesOf(ExportSigned(0, "p7s")), ElementsAre("r.csv"));

    Install(kESiqiaExtended);
    fs::rename(moduleFolder / "esicConfig.xml", moduleFolder / "esicConfig.old");
    // A new exporter is needed after each change to the folder, because the products are loaded
    // when it is made.
    UseFormat("TXT");
    EXPECT_EQ(Get("Export.SignResultAvailable"), "0") << "without its configuration";

    fs::rename(moduleFolder / "esicConfig.old", moduleFolder / "esicConfig.xml");
    Install(kDigiSealServer);
    UseFormat("TXT");
    // Signing is now not only available but also on by default, without the test having set it.
    EXPECT_EQ(Get("Export.SignResultAvailable") + Get("Export.SignResult"), "11");
    ASSERT_THAT(ExportSigned(0, "p7s"), Succeeds());
    // Providers 3 and 4 are both installed, and the lower number is taken: no server call is in
    // the log. Without an engine option the choice is SecCommerce, although the product lists
    // "Other" first.
    EXPECT_THAT(Calls(), ElementsAre("initEsicAPI(esicConfig.xml)", "getEngineList(4)",
                                     "signData(r.csv 12 5, r.csv.p7s 4 2, SecCommerce)", "shutdownEsicAPI()"));
}

TEST_F(Signing, TracesWhySigningFailed)
{
    struct CCase
    {
        int provider;
        std::string format, option, failAt, line;
    };
    // The numbers show where an error came from. -5 is what digiSealAPISign returns on failure.
    // -1610612734 is the status 0xA0000002 read as a signed 32-bit number: 2684354562 -
    // 4294967296. -4 is not a value that the product returns; it appears when the option, here 3,
    // matches no engine.
    const CCase cases[] = {
        {7, "p7s", "", "", "CExportTypeTXT::SignResult() -> Provider not found"},
        {1, "pdf", "", "", "CExportTypeTXT::SignResult() -> Unknown SignatureFormat"},
        {1, "p7m", "", "digiSealAPISign", "CExportTypeTXT::SignResult() -> Error -5 during signature"},
        {2, "p7m", "", "OLSC_SetJob",
         "CExportTypeTXT::SignResult() -> SetJob(SignFile) for signature failed -> -1610612734"},
        {3, "p7s", "3", "", "CExportTypeTXT::SignResult() -> initEsicAPI failed -> -4"},
        {4, "p7s", "", "", "CExportTypeTXT::SignResult(no valid options in 'Export.SignatureProvider.Option' given)=0"},
        {4, "p7s", "a:1|b|c", "dsServerAPIProcessJob", "CExportTypeTXT::SignResult(signing failed)=0"},
    };
    for (const std::string& product : {kDigiSeal, kESiqia, kESiqiaExtended, kDigiSealServer})
        Install(product);
    for (const CCase& test : cases)
    {
        // An explanation traced by an earlier case must not satisfy this one.
        m_sTrace.clear();
        SetEnvironment("RAVORA_SIGNING_FAIL", test.failAt);
        UseFormat("TXT");
        StartTracing();
        EXPECT_THAT(ExportSigned(test.provider, test.format, {{"Export.SignatureProvider.Option", test.option}}),
                    FailsWith(ExportError::StepFailed));
        // The newline pins the end of the line, so an expected "-4" would not be met by "-42".
        EXPECT_THAT(m_sTrace, testing::HasSubstr(test.line + "\n")) << test.provider;
    }
}

// Packing first would put the plain document into the archive and leave the signature outside, so
// the archive must list both files and be the only result.
TEST_F(Signing, SignsBeforePacking)
{
    Install(kDigiSeal);
    const CExportOutcome outcome = ExportSigned(
        1, "p7s", {{"Export.SaveAsZIP", "1"}, {"Export.ZIPPath", Path("out/")}, {"Export.ZIPFile", "r.zip"}});
    ASSERT_THAT(outcome, Succeeds());
    EXPECT_THAT(NamesOf(outcome), ElementsAre("r.zip"));
    EXPECT_EQ(OutputOf({"unzip", "-Z1", Path("out/r.zip")}), "r.csv\nr.csv.p7s\n");
}

// Runs the command line program inside the output folder, so the name it gets has no folder part
// from which the name of the signed file could be built.
TEST_F(Signing, SignsAFileGivenByItsBareName)
{
    struct CCase
    {
        int provider;
        std::string format;
        Strings printed, onDisk;
    };
    // The program prints the names with "./" in front, while the folder listing shows them bare,
    // hence two lists for each case.
    const CCase cases[] = {
        {1, "p7m", {"./r.csv.p7m"}, {"r.csv.p7m"}}, {1, "p7s", {"./r.csv", "./r.csv.p7s"}, {"r.csv", "r.csv.p7s"}},
        {2, "p7m", {"./r.csv.p7m"}, {"r.csv.p7m"}}, {2, "p7s", {"./r.csv", "./r.csv.p7s"}, {"r.csv", "r.csv.p7s"}},
        {3, "p7m", {"./r.csv.p7m"}, {"r.csv.p7m"}}, {3, "p7s", {"./r.csv", "./r.csv.p7s"}, {"r.csv", "r.csv.p7s"}},
        {4, "pk7", {"./r.csv.pk7"}, {"r.csv.pk7"}}, {4, "p7s", {"./r.csv", "./r.csv.p7s"}, {"r.csv", "r.csv.p7s"}},
    };
    for (const std::string& product : {kDigiSeal, kESiqia, kESiqiaExtended, kDigiSealServer})
        Install(product);
    // The program is copied too, so that it runs from the folder that holds the module and the
    // products.
    fs::copy_file(BinaryPath("rvexport"), moduleFolder / "rvexport");
    // The report is passed by the path that Write returns, because the command changes its folder
    // before the program starts.
    const std::string report = Write("report.json", ReportJson({PageJson({TableJson({{LineType::Body, {"a"}}})})}));
    for (const CCase& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.provider) + " " + test.format);
        fs::remove_all(Path("out"));
        fs::create_directory(Path("out"));
        // As a user types it, in the folder where the file is to go.
        const CCommandResult result =
            RunCommand({"sh", "-c", "cd out && exec \"$@\"", "sh", moduleFolder / "rvexport", "export", report,
                        "--format", "TXT", "--output", "r.csv", "--set", "Export.SignResult=1", "--set",
                        "Export.SignatureProvider=" + std::to_string(test.provider), "--set",
                        "Export.SignatureFormat=" + test.format, "--set", "Export.SignatureProvider.Option=srv:1|x|y"});
        // exec replaces the shell, so this is the exit status of the program itself. The second
        // "sh" of the command only fills $0, which "$@" leaves out.
        EXPECT_EQ(result.status, 0) << result.err;
        std::string printed;
        for (const std::string& line : test.printed)
            printed += line + "\n";
        EXPECT_EQ(result.out, printed);
        EXPECT_THAT(List("out"), ElementsAreArray(test.onDisk));
        EXPECT_THAT(Read("out/" + test.onDisk.back()), testing::StartsWith("signed "));
    }
}

// The folder comes without a slash at its end, so a path made by mere joining would be "outr.csv".
// The option is meant for provider 4, but the others receive it as well and must sign regardless.
TEST_F(Signing, SignsInAFolderGivenWithoutItsSeparator)
{
    for (const std::string& product : {kDigiSeal, kESiqia, kESiqiaExtended, kDigiSealServer})
        Install(product);
    for (int provider = 1; provider <= 4; ++provider)
    {
        SCOPED_TRACE(provider);
        fs::remove_all(Path("out"));
        UseFormat("TXT");
        const CExportOutcome outcome = ExportSigned(
            provider, "p7s", {{"Export.Path", Path("out")}, {"Export.SignatureProvider.Option", "srv:1|x|y"}});
        ASSERT_THAT(outcome, Succeeds());
        EXPECT_THAT(NamesOf(outcome), ElementsAre("r.csv", "r.csv.p7s"));
        EXPECT_THAT(List("out"), ElementsAre("r.csv", "r.csv.p7s"));
    }
    // A backslash is an ordinary character in file names here, so a path joined with one would
    // create a file such as "out\r.csv" beside the folder instead of failing.
    EXPECT_THAT(List(""), testing::Each(testing::Not(testing::HasSubstr("\\"))));
}

// Choosing an archive in the dialog must lead to the same content as setting the ZIP options: the
// signed files go in, and neither they nor the document may stay behind outside.
TEST_F(Signing, SignsWhatGoesIntoAnArchiveChosenInTheDialog)
{
    Install(kDigiSeal);
    for (const std::string format : {"p7s", "p7m"})
    {
        SCOPED_TRACE(format);
        fs::remove_all(Path("out"));
        fs::create_directory(Path("out"));
        // The answer has to be in place before the export starts, which asks for the destination
        // because Export.Quiet is 0 below.
        ChooseArchiveInTheDialog();
        UseFormat("TXT");
        const CExportOutcome outcome = ExportSigned(1, format, {{"Export.Quiet", "0"}});
        ASSERT_THAT(outcome, Succeeds());
        EXPECT_THAT(NamesOf(outcome), ElementsAre("packed.zip"));
        // A p7s signature needs its document beside it, so both are packed; a p7m file takes the
        // place of the document.
        EXPECT_EQ(OutputOf({"unzip", "-Z1", Path("out/packed.zip")}),
                  format == "p7s" ? "r.csv\nr.csv.p7s\n" : "r.csv.p7m\n");
        EXPECT_THAT(List("tmp"), IsEmpty());
        EXPECT_THAT(List("out"), ElementsAre("packed.zip"));
    }
}

TEST_F(Signing, LeavesNothingInTheTemporaryFolderWhenWhatGoesIntoAnArchiveCannotBeSigned)
{
    Install(kDigiSeal);
    SetEnvironment("RAVORA_SIGNING_FAIL", "digiSealAPISign");
    // The expected text in UTF-16, low byte first: two bytes of byte order mark and five
    // characters, "a" in quotes with CR and LF, of two bytes each make 12. The length must be
    // given, because the constructor would otherwise stop at the first zero byte, after 3 bytes.
    const std::string unsigned_("\xff\xfe\"\0a\0\"\0\r\0\n\0", 12);
    struct CCase
    {
        std::string kind, usersFile;
        Strings results;
        // What out/r.csv must hold in the end; where this is left empty, the test only looks for
        // the cell text "a" in it.
        std::string afterwards;
    };
    // The unsigned text goes where the archive would have gone, but never over a file of the user's.
    const CCase cases[] = {
        {"TXT", "", {"r.csv"}, unsigned_},
        {"TXT", "mine", {}, "mine"},
        {"TXT_LAYOUT", "", {"r.csv"}, ""},
    };
    for (const CCase& test : cases)
    {
        SCOPED_TRACE(test.kind + " " + test.usersFile);
        fs::remove_all(Path("out"));
        fs::create_directory(Path("out"));
        // With a file of the same name already there, the unsigned text has no place to go, so
        // that case expects no results and the old content.
        if (!test.usersFile.empty())
            Write("out/r.csv", test.usersFile);
        ChooseArchiveInTheDialog();
        UseFormat(test.kind);
        const CExportOutcome outcome = ExportSigned(1, "p7s", {{"Export.Quiet", "0"}});
        EXPECT_THAT(outcome, FailsWith(-12));
        EXPECT_EQ(ToUtf8(outcome.errorText), "Digital Signature failed!");
        EXPECT_THAT(NamesOf(outcome), ElementsAreArray(test.results));
        EXPECT_THAT(List("tmp"), IsEmpty());
        // The name is the same in all cases, whether it is the unsigned text or the user's own
        // file; an archive must not appear.
        EXPECT_THAT(List("out"), ElementsAre("r.csv"));
        if (test.afterwards.empty())
            EXPECT_THAT(Read("out/r.csv"), testing::HasSubstr("a"));
        else
            EXPECT_EQ(Read("out/r.csv"), test.afterwards);
    }
}

// A PDF carries its signature inside, so the name stays r.pdf and no second file may remain.
TEST_F(Signing, PDFExporterSignsItsFinishedFileInPlace)
{
    Install(kDigiSeal);
    UseFormat("PDF");
    m_sFile = "r.pdf";
    const CExportOutcome outcome = ExportSigned(1, "pdf");
    ASSERT_THAT(outcome, Succeeds());
    // The product writes to another file than it reads. The pattern allows no slash in that name,
    // so the file must lie in a folder that Calls cuts off, and since its name is not fixed only
    // its form is checked. The option "pdf" reaches the product as "pdfs".
    EXPECT_THAT(Calls(), ElementsAre("digiSealAPIAcquireSilentContext()",
                                     testing::MatchesRegex("digiSealAPISign\\(r\\.pdf, [^ ,/]+\\.pdf, pdfs, 1\\)"),
                                     "digiSealAPIFreeContext()"));
    EXPECT_THAT(NamesOf(outcome), ElementsAre("r.pdf"));
    EXPECT_THAT(List("out"), ElementsAre("r.pdf"));
    // The product's mark stands before the old beginning "%PDF-", which shows that a finished PDF
    // was signed and then put in the place of the original.
    EXPECT_THAT(Read("out/r.pdf"), testing::StartsWith("signed pdfs\n%PDF-"));
}

TEST_F(Signing, PDFExporterSignsTheInvoiceItEmbedded)
{
    Install(kDigiSeal);
    const std::string converter = Write("convert", kInvoiceConverter);
    // The converter is written as an ordinary file and must be made executable before the exporter
    // can start it.
    fs::permissions(converter, fs::perms::owner_all);
    SetRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\digiSeal]\ndigiSeal=installed\n"
                "[HKEY_LOCAL_MACHINE\\Software\\SignCubes]\n"
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\JavaSoft\\Java Runtime Environment]\nCurrentVersion=1.8\n"
                "[HKEY_LOCAL_MACHINE\\SOFTWARE\\JavaSoft\\Java Runtime Environment\\1.8]\nJavaHome=" +
                Path("java") + "\n");
    const std::string invoice = Write("invoice.xml", "<rsm:CrossIndustryInvoice/>");
    UseFormat("PDF");
    m_sFile = "r.pdf";
    ASSERT_THAT(ExportSigned(1, "pdf", {{"PDF.ZUGFeRDXmlPath", invoice}, {"PDF.ZUGFeRDModulePath", converter}}),
                Succeeds());
    // Signed last, so that the signature covers the embedded invoice.
    EXPECT_THAT(Calls(), ElementsAre("convert()", "digiSealAPIAcquireSilentContext()",
                                     testing::StartsWith("digiSealAPISign(r.pdf, "), "digiSealAPIFreeContext()"));
    EXPECT_THAT(Read("out/r.pdf"), testing::StartsWith("signed pdfs\n%PDF-"));
}

/// Signing as the PDF and picture exporters do, through exporters that only sign.
class OtherExportersSigning : public Signing
{
protected:
    // The base constructor has already made the module folder, so the products can go in here,
    // before a test body asks for an exporter.
    OtherExportersSigning() : Signing("signing_probe.rvx")
    {
        for (const std::string& product : {kDigiSeal, kESiqia, kESiqiaExtended, kDigiSealServer})
            Install(product);
    }
};

// Compares the PDF and picture rules with the probe exporters. The expected calls are matchers and
// not strings, because some output names are temporary. The alias ends in an underscore so that it
// does not hide the fixture's method Calls, which the loop needs.
TEST_F(OtherExportersSigning, KeepTheirOwnRules)
{
    using Calls_ = std::vector<testing::Matcher<const std::string&>>;
    using testing::MatchesRegex;
    struct CCase
    {
        std::string kind;
        bool signs;
        int provider;
        std::string format;
        Options options;
        std::string failAt, warnAt;
        Calls_ calls;
        Strings results, onDisk;
        std::string document; ///< what the first file on disk holds afterwards
    };
    const std::string acquire = "digiSealAPIAcquireSilentContext()", release = "digiSealAPIFreeContext()";
    const auto eSiqia =
        [](const std::string& file, const std::string& type, const std::string& output, const std::string& format)
    {
        return Calls_{"OLSC_InitializeAPI()",
                      "OLSC_SetJob(0x2000)",
                      "OLSC_SetData(0x80001030, " + file + ")",
                      "OLSC_SetData(0x80001070, " + type + ")",
                      "OLSC_SetData(0x80001040, " + output + ")",
                      "OLSC_SetData(0x80001090, " + format + ")",
                      "OLSC_DoJob()",
                      "OLSC_CloseJob()",
                      "OLSC_ReleaseAPI()"};
    };
    // dsServerAPIGetLastError is expected only after a failure and before the cleanup, which is
    // the same in both cases: input and output had been set by then, so both are reset.
    const auto server = [](const std::string& file, const Calls_::value_type& output, int kind, bool fails)
    {
        Calls_ calls{"dsServerAPIAcquireContext(srv, 4711, x, y)",
                     "dsServerAPIAcquireJobSpec()",
                     "dsServerAPISetInputFile(" + file + ")",
                     output,
                     "dsServerAPISetSignatureParam(1, " + std::to_string(kind) + ")",
                     "dsServerAPIProcessJob()"};
        if (fails)
            calls.emplace_back("dsServerAPIGetLastError()");
        for (const char* call : {"dsServerAPIResetInput()", "dsServerAPIResetOutput()", "dsServerAPIFreeJobSpec()",
                                 "dsServerAPIFreeContext()"})
            calls.emplace_back(call);
        return calls;
    };
    const Options serverOption = {{"Export.SignatureProvider.Option", "srv : 4711 | x | y"}};
    const auto temporaryPDF = MatchesRegex("dsServerAPISetOutputFile\\([^ ,/]+\\.pdf\\)");
    const Strings pdf = {"r.pdf"}, tif = {"r.tif"};
    // The PDF cases keep one file name throughout: providers 1 and 4 write to a temporary PDF,
    // while 2 and 3 get r.pdf as both input and output, which works here because WriteSigned reads
    // the whole input before it opens the output. In the picture cases the signature is reported
    // before the picture, since the probe lists its own file after signing, and a failure reports
    // nothing. With a warning from OLSC_DoJob the picture rules count the signing as failed,
    // although the product has written r.tif.p7m, so both files stay on disk.
    const CCase cases[] = {
        {"PDF",
         true,
         1,
         "pdf",
         {},
         "",
         "",
         {acquire, MatchesRegex("digiSealAPISign\\(r\\.pdf, [^ ,/]+\\.pdf, pdfs, 1\\)"), release},
         pdf,
         pdf,
         "signed pdfs\ndocument"},
        {"PDF",
         false,
         1,
         "pdf",
         {},
         "digiSealAPISign",
         "",
         {acquire, MatchesRegex("digiSealAPISign.*"), release},
         pdf,
         pdf,
         "document"},
        {"PDF", false, 2, "p7s", {}, "", "", {}, pdf, pdf, "document"},
        {"PDF",
         true,
         2,
         "PDF",
         {},
         "",
         "",
         eSiqia("r.pdf", "0x1004", "r.pdf", "0x10"),
         pdf,
         pdf,
         "signed pkcs7\ndocument"},
        {"PDF",
         true,
         3,
         "pdf",
         {{"Export.SignatureProvider.Option", "2"}},
         "",
         "",
         {"initEsicAPI(esicConfig.xml)", "getEngineList(4)", "signData(r.pdf 8 1, r.pdf 8 1, SecCommerce)",
          "shutdownEsicAPI()"},
         pdf,
         pdf,
         "signed pdf\ndocument"},
        {"PDF", true, 4, "pdf", serverOption, "", "", server("r.pdf", temporaryPDF, 8, false), pdf, pdf,
         "signed kind 8\ndocument"},
        {"PDF", false, 4, "pdf", serverOption, "dsServerAPIProcessJob", "", server("r.pdf", temporaryPDF, 8, true), pdf,
         pdf, "document"},
        {"PICTURE_MULTITIFF", false, 1, "pdf", {}, "", "", {acquire, release}, {}, tif, "document"},
        {"PICTURE_MULTITIFF",
         true,
         1,
         "pdf",
         {{"Picture.BitsPerPixel", "1"}},
         "",
         "",
         {acquire, "digiSealAPISign(r.tif, r.tif.pdf, pdfm, 1)", release},
         {"r.tif.pdf"},
         {"r.tif.pdf"},
         "signed pdfm\ndocument"},
        {"PICTURE_MULTITIFF",
         true,
         1,
         "p7s",
         {},
         "",
         "",
         {acquire, "digiSealAPISign(r.tif, r.tif.p7s, p7s, 1)", release},
         {"r.tif.p7s", "r.tif"},
         {"r.tif", "r.tif.p7s"},
         "document"},
        {"PICTURE_MULTITIFF",
         true,
         2,
         "p7m",
         {},
         "",
         "",
         eSiqia("r.tif", "0x1003", "r.tif.p7m", "0x0"),
         {"r.tif.p7m"},
         {"r.tif.p7m"},
         "signed pkcs7\ndocument"},
        {"PICTURE_MULTITIFF",
         false,
         2,
         "p7m",
         {},
         "",
         "OLSC_DoJob",
         eSiqia("r.tif", "0x1003", "r.tif.p7m", "0x0"),
         {},
         {"r.tif", "r.tif.p7m"},
         "document"},
        {"PICTURE_MULTITIFF",
         true,
         4,
         "pk7",
         serverOption,
         "",
         "",
         server("r.tif", "dsServerAPISetOutputFile(r.tif.pk7)", 1, false),
         {"r.tif.pk7"},
         {"r.tif.pk7"},
         "signed kind 1\ndocument"},
    };
    for (const CCase& test : cases)
    {
        SCOPED_TRACE(test.kind + " " + std::to_string(test.provider) + " " + test.format + " " + test.failAt);
        fs::remove_all(Path("out"));
        fs::remove(Path("calls.log"));
        // Both variables are set for each case, even to nothing, so that a prefix from the case
        // before does not linger.
        SetEnvironment("RAVORA_SIGNING_FAIL", test.failAt);
        SetEnvironment("RAVORA_SIGNING_WARN", test.warnAt);
        UseFormat(test.kind);
        m_sFile = test.kind == "PDF" ? "r.pdf" : "r.tif";
        const CExportOutcome outcome = ExportSigned(test.provider, test.format, test.options);
        if (test.signs)
            EXPECT_THAT(outcome, Succeeds());
        else
            EXPECT_THAT(outcome, FailsWith(ExportError::StepFailed));
        EXPECT_THAT(Calls(), ElementsAreArray(test.calls));
        EXPECT_THAT(NamesOf(outcome), ElementsAreArray(test.results));
        EXPECT_THAT(List("out"), ElementsAreArray(test.onDisk));
        // The first name is the signed file where that replaced the document, but the document
        // itself where the signature lies beside it; r.tif must then be unchanged.
        EXPECT_EQ(Read("out/" + test.onDisk.front()), test.document);
    }
    // Checked once for the whole table: the only message comes from the case that asks for a PDF
    // signature without setting Picture.BitsPerPixel to 1. A message from another case would make
    // the list too long.
    EXPECT_THAT(m_user.m_listMessages, ElementsAre("Only a black-and-white picture can be signed as PDF."));
}

// The counterpart to the picture rules, which refuse the same warning: here the signed file is
// reported as a normal result.
TEST_F(Signing, TextExporterTakesAnyStatusWithoutAnErrorAsSuccess)
{
    Install(kESiqia);
    SetEnvironment("RAVORA_SIGNING_WARN", "OLSC_DoJob");
    EXPECT_THAT(NamesOf(ExportSigned(2, "p7s")), ElementsAre("r.csv", "r.csv.p7s"));
}

TEST_F(Signing, AsksBeforeReplacingAnEarlierSignatureUnlessQuiet)
{
    Install(kDigiSeal);
    const std::string acquire = "digiSealAPIAcquireSilentContext()", release = "digiSealAPIFreeContext()";
    // An earlier signature lies where the new one is to go, which is what raises the question.
    Write("out/r.csv.p7s", "earlier");

    m_user.ExpectAndConfirm();
    // The destination dialog is confirmed as it stands; this answer goes to the question about
    // replacing the file.
    m_user.m_nAnswerToQuestions = IDNO;
    EXPECT_THAT(ExportSigned(1, "p7s", {{"Export.Quiet", "0"}}), FailsWith(ExportError::StepFailed));
    EXPECT_THAT(m_user.m_listMessages, ElementsAre(testing::HasSubstr("r.csv.p7s already exists")));
    EXPECT_EQ(Read("out/r.csv.p7s"), "earlier");
    // The question comes while the product's context is held, so a refusal must still free it, and
    // no sign call may be logged. This is checked before the next export, since the log keeps
    // growing.
    EXPECT_THAT(Calls(), ElementsAre(acquire, release));

    m_user.ExpectAndConfirm();
    m_user.m_nAnswerToQuestions = IDYES;
    EXPECT_THAT(NamesOf(ExportSigned(1, "p7s", {{"Export.Quiet", "0"}})), ElementsAre("r.csv", "r.csv.p7s"));
    EXPECT_EQ(Read("out/r.csv.p7s").substr(0, 7), "signed ");
    // The same question must have been asked again, as the refusal left the earlier file in place.
    EXPECT_EQ(m_user.m_listMessages.back(), m_user.m_listMessages.front());

    // The second export replaced the file, so the earlier content is put back for the quiet run.
    Write("out/r.csv.p7s", "earlier");
    // The list of messages is not cleared between the exports, so the quiet run is judged by its
    // length staying the same.
    const std::size_t asked = m_user.m_listMessages.size();
    EXPECT_THAT(NamesOf(ExportSigned(1, "p7s")), ElementsAre("r.csv", "r.csv.p7s"));
    EXPECT_EQ(m_user.m_listMessages.size(), asked) << "no question when quiet";
    EXPECT_EQ(Read("out/r.csv.p7s").substr(0, 7), "signed ");
}
} // namespace
