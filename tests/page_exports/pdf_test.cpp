/*
 * Exports reports to PDF and lets other programs, such as qpdf and the poppler tools, read the
 * result back, so that the checks do not rest on the exporter's own account. All tests but the
 * last share a fixture that records two metafile pages; its helpers export them to out/r.pdf and
 * inspect that file. Failing exports are also checked for what they leave behind. The dialog tests
 * register a callback first and then open the options dialog, which the callback operates. The
 * last test runs the command line program from a copied build whose engine module has been
 * swapped.
 */
#include "api/report_objects.h"
#include "tests/page_exports/page_pictures.h"
#include "tests/support/export_test.h"

#include <map>

using testing::HasSubstr;
using testing::Not;

namespace
{
class PDFExport : public CExportTest
{
protected:
    PDFExport() : CExportTest("PDF")
    {
        // The texts cover umlauts, Chinese, angle brackets and an address with a full stop right
        // behind it, which must not become part of the link.
        Write("p1.emf",
              RecordPagePicture({.texts = {"Grüße aus Köln", "龙井茶 <500 g>", "See https://example.com/a."}}));
        // This picture keeps the default portrait size of 210 x 297 mm although its page is
        // landscape, so the exported page size has to come from the report and not from the
        // metafile.
        Write("p2.emf", RecordPagePicture({.texts = {"Second page"}}));
        m_sReport = ReportJson({MetafilePageJson("p1.emf"), MetafilePageJson("p2.emf", true)});
    }

    CExportOutcome ExportReport(const Options& options = {}) { return Export(m_sReport, "r.pdf", options); }

    // The extra words go between the program and the file name, since pdfinfo expects its options
    // before the file.
    std::string Info(const Strings& extra = {}) const
    {
        Strings words{"pdfinfo"};
        words.insert(words.end(), extra.begin(), extra.end());
        words.push_back("out/r.pdf");
        return OutputOf(words);
    }

    /// The document with its objects uncompressed, for looking into.
    std::string Objects(const std::string& password = {}) const
    {
        // Object streams are disabled as well, so that dictionaries stand as plain text and a
        // substring search can find them. A new call overwrites qdf.pdf.
        OutputOf({"qpdf", "--password=" + password, "--decrypt", "--qdf", "--object-streams=disable", "out/r.pdf",
                  "qdf.pdf"});
        return Read("qdf.pdf");
    }

    // The two-page report, portrait then landscape, that ExportReport writes. Tests that need
    // other content build their own report and call Export directly.
    std::string m_sReport;
};

TEST_F(PDFExport, WritesVectorPagesWithSearchableTextInEmbeddedFonts)
{
    ASSERT_THAT(ExportReport({{"PDF.Author", "Ann Smith"}}), Succeeds());
    // qpdf exits with 0 only if it finds neither errors nor warnings.
    EXPECT_EQ(RunCommand({"qpdf", "--check", "out/r.pdf"}).status, 0);
    const std::string text = OutputOf({"pdftotext", "-layout", "out/r.pdf", "-"});
    for (const char* expected : {"Grüße aus Köln", "龙井茶 <500 g>", "https://example.com/a", "Second page"})
        EXPECT_THAT(text, HasSubstr(expected));

    const std::string info = Info({"-f", "1", "-l", "2"});
    EXPECT_THAT(info, HasSubstr("Pages:           2"));
    // 210 mm * 72 / 25.4 = 595.276 points, and 297 mm gives 841.89. On the landscape page the two
    // change places.
    EXPECT_THAT(info, HasSubstr("Page    1 size:  595.276 x 841.89 pts (A4)"));
    EXPECT_THAT(info, HasSubstr("Page    2 size:  841.89 x 595.276 pts (A4)"));
    EXPECT_THAT(info, HasSubstr("Title:           Ravora Report"));
    EXPECT_THAT(info, HasSubstr("Author:          Ann Smith"));
    EXPECT_THAT(info, HasSubstr("Producer:        Ravora PDF export"));

    const std::string fonts = OutputOf({"pdffonts", "out/r.pdf"});
    // pdffonts prints yes or no, padded to a column, for embedded, subset and Unicode map. A
    // single "no" in one of these columns fails the check.
    EXPECT_THAT(fonts, Not(HasSubstr(" no  "))) << fonts;
    // The closing parenthesis directly after the "a" shows that the full stop of the sentence was
    // left out of the address.
    EXPECT_THAT(Objects(), HasSubstr("/URI (https://example.com/a)"));
}

TEST_F(PDFExport, MakesLinksOnlyWhenAsked)
{
    // Compression is off so that the raw file can be searched. In a compressed stream the absence
    // of "/URI" would prove nothing.
    ASSERT_THAT(ExportReport({{"PDF.Options.CreateAutoLinks", "0"}, {"PDF.CompressStreamMethod", "0"}}), Succeeds());
    const std::string objects = Read("out/r.pdf");
    // "re" is PDF's rectangle operator, here from the frame that the page picture draws around its
    // texts.
    EXPECT_THAT(objects, Not(HasSubstr("/URI")));
    // Uncompressed, the page's drawing stands in the file as it is.
    EXPECT_THAT(objects, HasSubstr(" re"));
}

TEST_F(PDFExport, StoresPhotosAsJPEGOfTheAskedQualityAndChartsLossless)
{
    std::filesystem::copy_file(SourcePath("samples/chart.png"), Path("chart.png"));
    // The random green channel gives the picture the noise of a photo, and the fixed seed makes it
    // the same in each run.
    Python("from PIL import Image\nimport random\nrandom.seed(7)\n"
           "img = Image.new('RGB', (300, 200))\n"
           "img.putdata([(x % 256, (y * 3 + random.randrange(40)) % 256, (x + y) % 256)"
           " for y in range(200) for x in range(300)])\nimg.save('photo.png')\n");
    // The file name goes into the JSON unescaped, so it must not contain quotes or backslashes.
    const auto pictureReport = [](const std::string& file)
    {
        return ReportJson({PageJson(
            {ObjectJson(ObjectType::Drawing, {20, 20, 180, 110}, {}, R"("Engine": {"Picture": ")" + file + R"("})")})});
    };
    struct CCase
    {
        std::string picture, quality;
        bool jpeg;
    };
    // Both the content and the quality decide: the photo becomes JPEG at 25 but not at 100, and
    // the chart stays lossless even at 75.
    for (const CCase& test :
         {CCase{"photo.png", "25", true}, CCase{"photo.png", "100", false}, CCase{"chart.png", "75", false}})
    {
        ASSERT_THAT(Export(pictureReport(test.picture), "r.pdf", {{"Picture.JPEGQuality", test.quality}}), Succeeds());
        const std::string images = OutputOf({"pdfimages", "-list", "out/r.pdf"});
        // Compares presence with expectation, so an unwanted JPEG fails as surely as a missing
        // one.
        EXPECT_EQ(images.find(" jpeg ") != std::string::npos, test.jpeg)
            << test.picture << " " << test.quality << images;
    }
}

TEST_F(PDFExport, EncryptsWithBothPasswordsAndThePermissions)
{
    struct CCase
    {
        std::string level, method, printing;
    };
    // The revision that qpdf shows tells the levels apart: level 0 gives revision 4 of the
    // security handler, level 1 gives revision 6. The permissions come out the same for both.
    for (const CCase& test : {CCase{"0", "R = 4", "print low resolution: not allowed"},
                              CCase{"1", "R = 6", "print low resolution: not allowed"}})
    {
        ASSERT_THAT(ExportReport({{"PDF.Encryption.EncryptFile", "1"},
                                  {"PDF.Encryption.Level", test.level},
                                  {"PDF.UserPassword", "open sesame"},
                                  {"PDF.OwnerPassword", "owner"},
                                  {"PDF.Encryption.EnableCopying", "1"}}),
                    Succeeds());
        // The user password is needed just to open the file, so a check without it has to fail.
        EXPECT_NE(RunCommand({"qpdf", "--check", "out/r.pdf"}).status, 0) << "opens without its password";
        const std::string encryption = OutputOf({"qpdf", "--password=open sesame", "--show-encryption", "out/r.pdf"});
        EXPECT_THAT(encryption, HasSubstr(test.method));
        // Copying is the one permission switched on above. Printing and modifying are left at
        // their defaults and must be reported as refused.
        EXPECT_THAT(encryption, HasSubstr(test.printing));
        EXPECT_THAT(encryption, HasSubstr("extract for any purpose: allowed"));
        EXPECT_THAT(encryption, HasSubstr("modify other: not allowed"));
        EXPECT_THAT(OutputOf({"pdftotext", "-upw", "open sesame", "out/r.pdf", "-"}), HasSubstr("Second page"));
    }
}

TEST_F(PDFExport, WritesPDFAWithTheInvoiceAsAssociatedFile)
{
    // The guideline ID in the invoice decides the conformance level in the metadata:
    // "urn:cen.eu:en16931:2017" is expected to come out as "EN 16931".
    const std::string invoice = R"(<?xml version="1.0" encoding="UTF-8"?>
<rsm:CrossIndustryInvoice xmlns:rsm="urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100"
 xmlns:ram="urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100">
<rsm:ExchangedDocumentContext><ram:GuidelineSpecifiedDocumentContextParameter><ram:ID>urn:cen.eu:en16931:2017</ram:ID>
</ram:GuidelineSpecifiedDocumentContextParameter></rsm:ExchangedDocumentContext></rsm:CrossIndustryInvoice>
)";
    const std::string xml = Write("invoice.xml", invoice);
    // Tracing has to start before the export, whose messages are checked below. PDF/A is not asked
    // for in the options; the invoice alone brings it about.
    StartTracing();
    ASSERT_THAT(ExportReport({{"PDF.ZUGFeRDXmlPath", xml}, {"PDF.Title", "Invoice 42 <A&B>"}}), Succeeds());
    EXPECT_THAT(m_sTrace, HasSubstr("forcing PDF/A Mode"));
    EXPECT_EQ(RunCommand({"qpdf", "--check", "out/r.pdf"}).status, 0);

    std::filesystem::create_directory(Path("attached"));
    OutputOf({"pdfdetach", "-saveall", "-o", Path("attached"), "out/r.pdf"});
    // The attachment is called factur-x.xml although the source file is invoice.xml, and its bytes
    // must be unchanged.
    EXPECT_EQ(Read("attached/factur-x.xml"), invoice);

    const std::string objects = Objects();
    // The title appears twice: escaped as XML in the XMP metadata, and as it is in the document
    // information. In "/text#2fxml" the slash is written as #2f because a PDF name cannot hold it
    // directly.
    for (const char* expected :
         {"<pdfaid:part>3</pdfaid:part>", "<pdfaid:conformance>B</pdfaid:conformance>",
          "<fx:ConformanceLevel>EN 16931</fx:ConformanceLevel>",
          "<fx:DocumentFileName>factur-x.xml</fx:DocumentFileName>",
          "<rdf:li xml:lang=\"x-default\">Invoice 42 &lt;A&amp;B&gt;</rdf:li>", "/Title (Invoice 42 <A&B>)",
          "/S /GTS_PDFA1", "/AFRelationship /Alternative", "/Subtype /text#2fxml", "/F 4", "%PDF-1.7"})
        EXPECT_THAT(objects, HasSubstr(expected));
    // The XMP packet stays readable as it is.
    EXPECT_THAT(Read("out/r.pdf"), HasSubstr("<pdfaid:part>3</pdfaid:part>"));
}

TEST_F(PDFExport, RefusesToEncryptPDFAAndWritesNothingInItsPlace)
{
    // A file from an earlier export stands at the target. Finding its content unchanged afterwards
    // shows that the refused export neither replaced nor truncated it.
    Write("out/r.pdf", "earlier");
    // PDF/A asked for outright, or forced by an invoice on top of a saved encryption.
    const std::string xml = Write("invoice.xml", "<Invoice/>");
    for (const Options& options : {Options{{"PDF.PDFAMode", "1"}, {"PDF.Encryption.EncryptFile", "1"}},
                                   Options{{"PDF.ZUGFeRDXmlPath", xml}, {"PDF.Encryption.EncryptFile", "1"}}})
    {
        const CExportOutcome outcome = ExportReport(options);
        EXPECT_THAT(outcome, FailsWith(-13));
        EXPECT_THAT(ToUtf8(outcome.errorText), HasSubstr("A PDF/A file cannot be encrypted"));
        EXPECT_EQ(Read("out/r.pdf"), "earlier");
        EXPECT_THAT(List("tmp"), testing::IsEmpty());
    }
}

TEST_F(PDFExport, SaysSoWhenTheInvoiceIsMissing)
{
    // A missing invoice must stop the export whether PDF/A was asked for or would only follow from
    // the invoice.
    for (const Options& options : {Options{{"PDF.ZUGFeRDXmlPath", Path("missing.xml")}},
                                   Options{{"PDF.ZUGFeRDXmlPath", Path("missing.xml")}, {"PDF.PDFAMode", "1"}}})
    {
        const CExportOutcome outcome = ExportReport(options);
        EXPECT_THAT(outcome, FailsWith(-13));
        // The quote after the name belongs to the message, which gives the path in quotes.
        EXPECT_THAT(ToUtf8(outcome.errorText), HasSubstr("missing.xml\" does not exist"));
        EXPECT_THAT(List("out"), testing::IsEmpty());
    }
}

TEST_F(PDFExport, FailsWhenTheDiskIsFullAndLeavesNoFile)
{
    CExportOutcome outcome;
    {
        // The limit of 2000 bytes is confined to the inner block, so that it covers the export but
        // not the checks. The outcome is declared outside to outlive the block.
        const CFileSizeLimit fullDisk(2000);
        outcome = ExportReport();
    }
    // A failed write is reported as -12, unlike the -13 for options that cannot be carried out.
    EXPECT_THAT(outcome, FailsWith(-12));
    EXPECT_THAT(outcome.files, testing::IsEmpty());
    EXPECT_THAT(List("out"), testing::IsEmpty());
    EXPECT_THAT(List("tmp"), testing::IsEmpty());
}

TEST_F(PDFExport, OpensListsAndNamesTheSameFileForAPageNumberInTheName)
{
    const CExportOutcome outcome = Export(m_sReport, "r-%d.pdf");
    ASSERT_THAT(outcome, Succeeds());
    // The whole document is one file, so "%d" becomes 1 even with two pages, and the outcome must
    // list the name that is really on disk.
    EXPECT_THAT(NamesOf(outcome), testing::ElementsAre("r-1.pdf"));
    EXPECT_THAT(List("out"), testing::ElementsAre("r-1.pdf"));
}

TEST_F(PDFExport, PacksTheDocumentIntoTheArchiveAskedFor)
{
    const CExportOutcome outcome = Export(
        m_sReport, "r.pdf", {{"Export.SaveAsZIP", "1"}, {"Export.ZIPPath", Path("out")}, {"Export.ZIPFile", "r.zip"}});
    ASSERT_THAT(outcome, Succeeds());
    // The outcome names the archive alone, not the PDF packed into it.
    EXPECT_THAT(NamesOf(outcome), testing::ElementsAre("r.zip"));
    OutputOf({"unzip", "-o", "-d", Path("unpacked"), "out/r.zip"});
    EXPECT_EQ(RunCommand({"qpdf", "--check", "unpacked/r.pdf"}).status, 0);
}

TEST_F(PDFExport, TracesTheOptionsThatTheEngineDoesNotActOn)
{
    StartTracing();
    // Two of these are known options with values that are not supported, and one is an unknown
    // name. All three are traced by name, and the export still succeeds.
    ASSERT_THAT(ExportReport({{"PDF.Encryption.Level", "7"}, {"PDF.FontMode", "6"}, {"PDF.Unknown", "1"}}), Succeeds());
    for (const char* refused : {"PDF.Encryption.Level", "PDF.FontMode", "PDF.Unknown"})
        EXPECT_THAT(m_sTrace, HasSubstr(std::string("Unsupported Option: ") + refused));
    // Every option that the store defaults means something to the engine.
    for (const char* accepted : {"PDF.Title", "PDF.Options.CreateAutoLinks", "PDF.UserPassword", "PDF.PageMode",
                                 "PDF.FitText", "PDF.FitToPage", "PDF.AddOutline", "PDF.MaxOutlineDepth",
                                 "PDF.TransitionEffect", "PDF.ExcludedFonts", "PDF.ExactPositioning", "PDF.PDFAMode"})
        EXPECT_THAT(m_sTrace, Not(HasSubstr(std::string("Unsupported Option: ") + accepted)));
}

TEST_F(PDFExport, TurnsAQualityLevelIntoAPercentageAndReadsOlderStreams)
{
    // A level counts in steps of 25 per cent, so 3 gives 75. Levels out of range, such as 7 and
    // -1, end at 0 but read back as they were set.
    for (const auto& [level, quality] :
         {std::pair<std::string, std::string>{"3", "75"}, {"0", "0"}, {"7", "0"}, {"-1", "0"}})
    {
        // Setting the percentage to 0 keeps the 75 of the first row from carrying over into the
        // next ones.
        Set({{"Picture.JPEGQuality", "0"}, {"PDF.JPEGQuality", level}});
        EXPECT_EQ(Get("PDF.JPEGQuality"), level);
        EXPECT_EQ(Get("Picture.JPEGQuality"), quality) << level;
    }

    // The older stream is read by position: entry 1 is the resolution, 4 the transition, 5 the
    // title, 8 and 9 the outline and its depth. It has no author, which therefore reads as empty.
    ASSERT_EQ(LoadOptions({"***vornik PDF-Export-Options V1.0***", "150", "8", "50", "3", "Old title", "Subject",
                           "Keywords", "0", "4"}),
              S_OK);
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"Resolution", "150"},
                                     {"PDF.TransitionEffect", "3"},
                                     {"PDF.Title", "Old title"},
                                     {"PDF.AddOutline", "0"},
                                     {"PDF.MaxOutlineDepth", "4"},
                                     {"PDF.Author", ""}})
        EXPECT_EQ(Get(key), value) << key;
}

TEST_F(PDFExport, SavesPasswordsOnlyInProtectedForm)
{
    Set({{"PDF.UserPassword", "open sesame"}, {"PDF.OwnerPassword", "owner secret"}, {"PDF.Author", "Ann"}});
    const Strings saved = SaveOptions();
    // The header and 20 values. The stream is positional, so adding or moving a value changes this
    // count or the index used below.
    ASSERT_EQ(saved.size(), 21u);
    EXPECT_EQ(saved[0], "***vornik PDF-Export-Options V3.0***");
    for (const std::string& value : saved)
        EXPECT_THAT(value, Not(HasSubstr("sesame"))) << value;

    UseFormat("PDF");
    // The saved stream must give the passwords back in clear, so their protection has to be
    // reversible.
    ASSERT_EQ(LoadOptions(saved), S_OK);
    EXPECT_EQ(Get("PDF.UserPassword"), "open sesame");
    EXPECT_EQ(Get("PDF.OwnerPassword"), "owner secret");
    EXPECT_EQ(Get("PDF.Author"), "Ann");

    // Older streams held them in clear text.
    Strings older = saved;
    // Entry 17 holds the owner password. A value that is not in protected form must be taken as
    // the password itself.
    older[17] = "plain owner";
    ASSERT_EQ(LoadOptions(older), S_OK);
    EXPECT_EQ(Get("PDF.OwnerPassword"), "plain owner");
}
} // namespace

namespace
{
// Control identifiers of the options dialog, which have to match those the dialog uses. The
// enumeration is unscoped so that they convert to plain integers for Item and Dispatch.
enum PDFControl
{
    kQualitySlider = 104,
    kQualityLabel = 107,
    kEncryptionLevelList = 140,
    kEncryptFileBox = 146,
    kEnablePrintingBox = 145,
    kFontModeList = 147,
    kCompressionList = 148,
    kPDFABox = 151,
    kTitleEdit = 123,
};

TEST_F(PDFExport, OptionsDialogOffersWhatWorksAndLocksPDFAForAnInvoice)
{
    Set({{"PDF.ZUGFeRDXmlPath", "invoice.xml"}, {"Picture.JPEGQuality", "75"}});
    // The callback must be registered before OptionsDialog is called, because the dialog runs it
    // while it is open.
    m_user.Expect(
        [](CDialog& dialog)
        {
            // The slider has the same steps of 25 as the quality level: 75 per cent is position 3,
            // and position 4 below gives 100.
            EXPECT_EQ(dialog.Item(kQualitySlider).value, 3);
            EXPECT_EQ(dialog.Item(kQualityLabel).text, u"75%");
            EXPECT_EQ(dialog.Item(kPDFABox).value, 1);
            // The invoice forces PDF/A, so the box is ticked and cannot be cleared.
            EXPECT_FALSE(dialog.Item(kPDFABox).IsOperable());
            EXPECT_FALSE(dialog.Item(kFontModeList).IsOperable());
            EXPECT_FALSE(dialog.Item(kEnablePrintingBox).IsOperable());
            EXPECT_EQ(dialog.Item(kCompressionList).items.size(), 2u);
            EXPECT_EQ(dialog.Item(kEncryptionLevelList).items.size(), 2u);
            EXPECT_TRUE(dialog.Dispatch({kQualitySlider, 4}));
            // The label follows the slider at once, before the dialog is confirmed.
            EXPECT_EQ(dialog.Item(kQualityLabel).text, u"100%");
            EXPECT_TRUE(dialog.Dispatch({kTitleEdit, 0, u"Report & Co"}));
            EXPECT_TRUE(dialog.Dispatch({IDOK}));
        });
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), S_OK);
    EXPECT_EQ(Get("Picture.JPEGQuality"), "100");
    // PDF/A was never set as an option here; confirming the dialog stores the mode that the
    // invoice forced.
    EXPECT_EQ(Get("PDF.PDFAMode"), "1");
    EXPECT_EQ(Get("PDF.Title"), "Report & Co");
}

TEST_F(PDFExport, OptionsDialogNeverSavesPDFAWithEncryption)
{
    // Saved together by an older dialog: opening shows PDF/A alone. Ticking PDF/A clears the encryption as well.
    for (const Options& saved : {Options{{"PDF.PDFAMode", "1"}, {"PDF.Encryption.EncryptFile", "1"}},
                                 Options{{"PDF.PDFAMode", "0"}, {"PDF.Encryption.EncryptFile", "1"}},
                                 Options{{"PDF.ZUGFeRDXmlPath", "invoice.xml"}, {"PDF.Encryption.EncryptFile", "1"}}})
    {
        Set(saved);
        m_user.Expect(
            [](CDialog& dialog)
            {
                // Only the row with encryption and PDF/A "0" gets here with the box clear. It
                // shows encryption still ticked, and ticking PDF/A must then clear it. In the
                // other rows that has happened on opening.
                if (dialog.Item(kPDFABox).value == 0)
                {
                    EXPECT_EQ(dialog.Item(kEncryptFileBox).value, 1);
                    EXPECT_TRUE(dialog.Dispatch({kPDFABox, 1}));
                }
                EXPECT_EQ(dialog.Item(kEncryptFileBox).value, 0);
                EXPECT_FALSE(dialog.Item(kEnablePrintingBox).IsOperable());
                EXPECT_TRUE(dialog.Dispatch({IDOK}));
            });
        EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), S_OK);
        // The two values are joined, so "10" means PDF/A on and encryption off.
        EXPECT_EQ(Get("PDF.PDFAMode") + Get("PDF.Encryption.EncryptFile"), "10");
    }
}

TEST_F(PDFExport, OptionsDialogEnablesTheSecuritySettingsWithEncryption)
{
    m_user.Expect(
        [](CDialog& dialog)
        {
            // Encryption is off at first, which locks the permissions. Ticking it must unlock them
            // at once, without reopening the dialog.
            EXPECT_FALSE(dialog.Item(kEnablePrintingBox).IsOperable());
            EXPECT_TRUE(dialog.Dispatch({kEncryptFileBox, 1}));
            EXPECT_TRUE(dialog.Item(kEnablePrintingBox).IsOperable());
            EXPECT_TRUE(dialog.Dispatch({kEnablePrintingBox, 1}));
            EXPECT_TRUE(dialog.Dispatch({kEncryptionLevelList, 0}));
            EXPECT_TRUE(dialog.Dispatch({IDOK}));
        });
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), S_OK);
    EXPECT_EQ(Get("PDF.Encryption.EncryptFile"), "1");
    EXPECT_EQ(Get("PDF.Encryption.EnablePrinting"), "1");
    // The position in the list is stored as the option's value, so the first entry gives "0".
    EXPECT_EQ(Get("PDF.Encryption.Level"), "0");
    EXPECT_EQ(Get("PDF.PDFAMode"), "0");
}
} // namespace

namespace
{
class PDFEngineModule : public CSandboxTest
{
protected:
    /// A copy of the build's programs and modules, with another file in place of the PDF engine module.
    std::string CopyBuildWith(const std::string& engine)
    {
        // The module is left out of the copy, so that another file can take its name. With an
        // empty `engine` the name stays vacant. The result is the path of the copied program.
        const std::filesystem::path bin = CopyBuildWithout("bin", {"vxrv23xl.dll"});
        if (!engine.empty())
            std::filesystem::copy_file(BinaryPath(engine), bin / "vxrv23xl.dll");
        return (bin / "rvexport").string();
    }
};

TEST_F(PDFEngineModule, IsOfferedOnlyWhenItHasEveryEntryPointInUse)
{
    // The real module, none at all, and another library of the build under the module's name,
    // which lacks the engine's entry points.
    for (const auto& [engine, offered] :
         {std::pair<std::string, bool>{"vxrv23xl.dll", true}, {"", false}, {"libravora_platform.so", false}})
    {
        // Clears the copy of the previous pass, so that its module cannot be found again.
        std::filesystem::remove_all(Path("bin"));
        const std::string formats = OutputOf({CopyBuildWith(engine), "formats"});
        EXPECT_EQ(formats.find("PDF\t") != std::string::npos, offered) << engine;
        // XML must be listed in all three cases, which shows that a missing or unsuitable engine
        // costs only the PDF format and does not stop the program.
        EXPECT_THAT(formats, HasSubstr("XML\t"));
    }
}
} // namespace
