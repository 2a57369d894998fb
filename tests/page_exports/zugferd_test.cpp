/*
 * Exports a PDF and hands it, with an invoice in XML, to an outside converter whose result takes
 * the place of the PDF. The converters are scripts made in the sandbox; kInvoiceConverter leaves
 * its arguments in arguments.txt in its own folder, which tells the tests who was called and how.
 * A program is run directly, and an archive through the Java runtime that the registry names.
 * Converters and registry entries have to exist before ExportWith, which also starts the trace
 * that the failure checks read.
 */
#include "tests/page_exports/page_pictures.h"
#include "tests/support/export_test.h"
#include "tests/support/invoice_converter.h"

using testing::HasSubstr;

namespace
{
class ZUGFeRDConverter : public CExportTest
{
protected:
    ZUGFeRDConverter() : CExportTest("PDF")
    {
        Write("p1.emf", RecordPagePicture({.texts = {"Invoice"}}));
        // The space and the quotes in the name show whether each argument reaches the converter
        // whole.
        m_sXml = Write("in 'voice'.xml", "<rsm:CrossIndustryInvoice/>");
    }

    // Writes a script and gives its owner the right to run it, without which it could not be
    // started. Returns the full path.
    std::string Program(const std::string& name, const std::string& script) const
    {
        std::string path = Write(name, script);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    // Installs the converter script as the java program and registers it: CurrentVersion names a
    // subkey, and JavaHome there leads to the folder. The key is a prefix, either empty or ending
    // in a backslash.
    void RegisterJava(const std::string& key, const std::string& version)
    {
        Program("java home/bin/java", kInvoiceConverter);
        SetRegistry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\" + key + "JavaSoft\\Java Runtime Environment]\nCurrentVersion=" +
                    version + "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\" + key + "JavaSoft\\Java Runtime Environment\\" +
                    version + "]\nJavaHome=" + Path("java home") + "\n");
    }

    CExportOutcome ExportWith(const std::string& converter)
    {
        StartTracing();
        return Export(ReportJson({MetafilePageJson("p1.emf")}), "r.pdf",
                      {{"PDF.ZUGFeRDXmlPath", m_sXml}, {"PDF.ZUGFeRDModulePath", converter}});
    }

    std::string m_sXml;
};

TEST_F(ZUGFeRDConverter, ReplacesThePDFByWhatAProgramWrote)
{
    RegisterJava("", "1.8");
    const std::string converter = Program("conv \"tools\"/convert", kInvoiceConverter);
    ASSERT_THAT(ExportWith(converter), Succeeds());
    EXPECT_THAT(Read("out/r.pdf"), testing::EndsWith("%converted\n"));
    EXPECT_EQ(RunCommand({"qpdf", "--check", "out/r.pdf"}).status, 0);

    const std::string arguments = Read("conv \"tools\"/arguments.txt");
    // The list begins with -command and not with -jar, so the program was started itself although
    // a runtime is registered. The output path is left open, as it is a temporary one.
    EXPECT_THAT(arguments, testing::StartsWith("-command\nembed\n-inpdf\n" + Path("out/r.pdf") + "\n-inxml\n" + m_sXml +
                                               "\n-outpdf\n"));
    EXPECT_THAT(List("tmp"), testing::IsEmpty());
}

TEST_F(ZUGFeRDConverter, RunsAJavaArchiveWithTheRuntimeOfTheRegistry)
{
    struct CCase
    {
        std::string key, version;
        bool runs;
    };
    // Versions 1.8 and 11.0 are accepted, and 1.5 and 1.10 refused. The first case has its key
    // below WOW6432Node, which has to be searched as well.
    for (const CCase& test : {CCase{"WOW6432Node\\", "1.8", true}, CCase{"", "11.0", true}, CCase{"", "1.10", false},
                              CCase{"", "1.5", false}})
    {
        RegisterJava(test.key, test.version);
        const std::string archive = Write("convert.jar", "not really an archive");
        const CExportOutcome outcome = ExportWith(archive);
        if (test.runs)
        {
            ASSERT_THAT(outcome, Succeeds()) << test.version;
            EXPECT_THAT(Read("java home/bin/arguments.txt"), testing::StartsWith("-jar\n" + archive + "\n-command\n"));
        }
        else
        {
            EXPECT_THAT(outcome, FailsWith(-12)) << test.version;
            EXPECT_THAT(m_sTrace, HasSubstr("Java is not installed or Java version is not supported"));
        }
        // Arguments left by one case must not pass for those of the next. After a refused version
        // there is no such file, and remove then does nothing.
        std::filesystem::remove(Path("java home/bin/arguments.txt"));
    }
}

TEST_F(ZUGFeRDConverter, KeepsThePDFWhenTheConverterWritesNothing)
{
    RegisterJava("", "1.8");
    // The script reports success but writes no file, so the exit status alone cannot count as a
    // conversion.
    const CExportOutcome outcome = ExportWith(Program("lazy", "#!/bin/sh\nexit 0\n"));
    EXPECT_THAT(outcome, FailsWith(-12));
    EXPECT_THAT(m_sTrace, HasSubstr("The converted PDF file does not exist! File: "));
    // The PDF made before the conversion stays readable and is still listed in the outcome,
    // despite the error.
    EXPECT_EQ(RunCommand({"qpdf", "--check", "out/r.pdf"}).status, 0);
    EXPECT_THAT(outcome.files, testing::SizeIs(1));
}
} // namespace
