/*
 * Exports small reports to PDF and examines the files with outside programs: qpdf for structure
 * and encryption, pdftotext, pdfinfo and pdffonts for text, links and fonts, mutool for passwords.
 * The fixture prepares a two-page report; a test exports it or one of its own, mostly to
 * out/r.pdf, and the helpers read that path, so they see the latest export. Tests of refusals put
 * an earlier file there or look into the folders to show that nothing was written. Further groups
 * drive the options dialog with scripted input and run a copied build with the engine module
 * exchanged.
 */
#include "api/report_objects.h"
#include "components/metafile/emf_recorder.h"
#include "platform/encoding.h"
#include "platform/little_endian.h"
#include "tests/page_exports/page_pictures.h"
#include "tests/support/export_test.h"

#include <map>

using testing::HasSubstr;
using testing::Not;

namespace
{
// The page pictures lie in the sandbox before the report names them. The second page is landscape,
// on which the test of the page sizes rests.
class PDFExport : public CExportTest
{
protected:
    PDFExport() : CExportTest("PDF")
    {
        Write("p1.emf",
              RecordPagePicture({.texts = {"Grüße aus Köln", "龙井茶 <500 g>", "See https://example.com/a."}}));
        Write("p2.emf", RecordPagePicture({.texts = {"Second page"}}));
        m_sReport = ReportJson({MetafilePageJson("p1.emf"), MetafilePageJson("p2.emf", true)});
    }

    CExportOutcome ExportReport(const Options& options = {}) { return Export(m_sReport, "r.pdf", options); }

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
        // Searching for a plain substring works on this form because the streams are unpacked and
        // no object is hidden in an object stream. The empty password serves for files that are
        // not encrypted.
        OutputOf({"qpdf", "--password=" + password, "--decrypt", "--qdf", "--object-streams=disable", "out/r.pdf",
                  "qdf.pdf"});
        return Read("qdf.pdf");
    }

    /// The fonts of the document, Western and others apart, as pdffonts sees them: embedded, and as a subset.
    std::string FontSummary() const
    {
        // The words are counted from the end of the line, because font names and types can hold
        // blanks: the last five are embedded, subset, Unicode map and the two numbers of the
        // object. The set merges fonts that agree, so two Western subsets give one W:yes-yes, and
        // a document without fonts gives an empty line.
        return Python(R"(
import subprocess, sys
lines = subprocess.run(['pdffonts', sys.argv[1]], capture_output=True, text=True).stdout.splitlines()[2:]
kinds = set()
for line in lines:
    words = line.split()
    kinds.add(('C' if ' CID ' in line else 'W') + ':' + words[-5] + '-' + words[-4])
print(' '.join(sorted(kinds)))
)",
                      {Path("out/r.pdf")});
    }

    /// Where the ink lies on a page, in millimetres: left, top, right, bottom.
    std::string InkBox(int page = 1) const
    {
        // At 50 dpi a pixel is 0.508 mm, so the box is good to about half a millimetre: an edge at
        // pixel 39 gives 19.8 and is told as 20. Only pixels darker than middle grey count, which
        // leaves out the pale rim of smoothed edges.
        return Python(R"(
import subprocess, sys
from PIL import Image
page = sys.argv[2]
subprocess.run(['pdftoppm', '-r', '50', '-f', page, '-l', page, '-png', '-singlefile', sys.argv[1], 'page'], check=True)
box = Image.open('page.png').convert('L').point(lambda v: 255 if v < 128 else 0).getbbox()
print(' '.join('%d' % round(v * 25.4 / 50) for v in box) if box else 'blank')
)",
                      {Path("out/r.pdf"), std::to_string(page)});
    }

    std::string m_sReport;
};

TEST_F(PDFExport, WritesVectorPagesWithSearchableTextInEmbeddedFonts)
{
    ASSERT_THAT(ExportReport({{"PDF.Author", "Ann Smith"}}), Succeeds());
    EXPECT_EQ(RunCommand({"qpdf", "--check", "out/r.pdf"}).status, 0);
    const std::string text = OutputOf({"pdftotext", "-layout", "out/r.pdf", "-"});
    for (const char* expected : {"Grüße aus Köln", "龙井茶 <500 g>", "https://example.com/a", "Second page"})
        EXPECT_THAT(text, HasSubstr(expected));

    const std::string info = Info({"-f", "1", "-l", "2"});
    // A4 is 210 × 297 mm; at 72 points to 25.4 mm this makes 595.276 × 841.89, and the landscape
    // page has the two exchanged.
    EXPECT_THAT(info, HasSubstr("Pages:           2"));
    EXPECT_THAT(info, HasSubstr("Page    1 size:  595.276 x 841.89 pts (A4)"));
    EXPECT_THAT(info, HasSubstr("Page    2 size:  841.89 x 595.276 pts (A4)"));
    EXPECT_THAT(info, HasSubstr("Title:           Ravora Report"));
    EXPECT_THAT(info, HasSubstr("Author:          Ann Smith"));
    EXPECT_THAT(info, HasSubstr("Producer:        Ravora PDF export"));

    const std::string fonts = OutputOf({"pdffonts", "out/r.pdf"});
    // The columns for embedded, subset and Unicode map hold yes or no; a no in any of them is
    // caught.
    EXPECT_THAT(fonts, Not(HasSubstr(" no  "))) << fonts;
    // The text ends its sentence with a full stop right after the address; the closing parenthesis
    // here shows that the stop is not taken into the link.
    EXPECT_THAT(Objects(), HasSubstr("/URI (https://example.com/a)"));
}

TEST_F(PDFExport, KeepsEveryTextAfterOneThatHoldsNoncharacters)
{
    // Noncharacters, in Western text (drawn glyph by glyph) and in shaped scripts (laid out as a whole); each text is
    // followed by another, which must not be lost.
    const char* texts[] = {"Mark \uFFFF end",     "Mark \uFFFE end",    "Mark \uFDD0 end",
                           "Mark \U0010FFFF end", "العربية \uFFFF end", "日本語 \uFDEF end"};
    for (const char* text : texts)
    {
        const std::string report =
            ReportJson({PageJson({TextJson("Before", {20, 20, 190, 30}), TextJson(text, {20, 40, 190, 50}),
                                  TextJson("After", {20, 60, 190, 70})})});
        ASSERT_THAT(Export(report, "r.pdf"), Succeeds()) << text;
        const std::string read = OutputOf({"pdftotext", "out/r.pdf", "-"});
        EXPECT_THAT(read, HasSubstr("Before")) << text;
        EXPECT_THAT(read, HasSubstr("\uFFFD")) << text << ": the noncharacter reads back as a replacement";
        EXPECT_THAT(read, HasSubstr("end")) << text;
        EXPECT_THAT(read, HasSubstr("After")) << text;
    }
}

// Whatever a character is drawn as, a box that shows its code for want of a font or a colour picture, the text
// is found and copied as it was written; and the scripts of the world each come from a font that has them.
TEST_F(PDFExport, KeepsTheCharactersOfEveryScriptInTheTextLayer)
{
    const char* texts[] = {
        "Box \U000F0000 and \U000F0001 end", "Emoji 😀🎉 end", "ภาษาไทย", "हिन्दी भाषा", "ኢትዮጵያ", "Кабель 精密轴承"};
    std::vector<std::string> objects;
    for (std::size_t i = 0; i < std::size(texts); ++i)
        objects.push_back(TextJson(texts[i], {20, 20.0 + 10 * double(i), 190, 28.0 + 10 * double(i)}));
    ASSERT_THAT(Export(ReportJson({PageJson(objects)}), "r.pdf"), Succeeds());
    const std::string read = OutputOf({"pdftotext", "out/r.pdf", "-"});
    for (const char* text : texts)
        EXPECT_THAT(read, HasSubstr(text));
    // A box for a missing glyph shows the character's code in small digits; were these in the text
    // layer, the first box would read F0000. The other two are codes of Thai letters from the
    // third text.
    for (const char* digits : {"F0000", "0E20", "0E32"})
        EXPECT_THAT(read, Not(HasSubstr(digits))) << "no code digits of a missing glyph";
}

TEST_F(PDFExport, MakesLinksOnlyWhenAsked)
{
    ASSERT_THAT(ExportReport({{"PDF.Options.CreateAutoLinks", "0"}, {"PDF.CompressStreamMethod", "0"}}), Succeeds());
    // The file is searched as written, without qpdf, which is why stream compression was switched
    // off. Finding the rectangle operator re further down shows that the page content can really
    // be read this way.
    const std::string objects = Read("out/r.pdf");
    EXPECT_THAT(objects, Not(HasSubstr("/URI")));
    // Uncompressed, the page's drawing stands in the file as it is.
    EXPECT_THAT(objects, HasSubstr(" re"));
}

TEST_F(PDFExport, LinksEachAddressAsItsTextSaysInASCII)
{
    // Each pair holds a text and the first address expected from it; second addresses are checked
    // further down. Parentheses inside an address come out as %28 and %29 and a backslash as %5C,
    // characters that have a meaning of their own in a PDF string. Letters beyond ASCII become the
    // percent codes of their UTF-8 bytes, so ß is %C3%9F, and an address that starts with www gets
    // a scheme in front.
    const std::pair<const char*, const char*> cases[] = {
        {"See https://example.com/a?b=1&c=%20 now", "https://example.com/a?b=1&c=%20"},
        {"Open (https://example.com/(a now", "https://example.com/%28a"},
        // A closing parenthesis belongs to the address when it closes one that the address opened.
        {"See https://en.wikipedia.org/wiki/Python_(programming_language).",
         "https://en.wikipedia.org/wiki/Python_%28programming_language%29"},
        {"(see www.example.org/x_(y))", "http://www.example.org/x_%28y%29"},
        {"Ask us (www.example.org/help), then", "http://www.example.org/help"},
        {"Go www.example.org/it's\\here", "http://www.example.org/it's%5Chere"},
        {"Über https://example.com/straße/日本", "https://example.com/stra%C3%9Fe/%E6%97%A5%E6%9C%AC"},
        // Inside the quotation marks and brackets of other scripts, which no address holds unencoded.
        {"Siehe „https://example.org/de“ dort", "https://example.org/de"},
        {"See “www.example.org/en” and ‘www.example.org/s’", "http://www.example.org/en"},
        {"Voir «https://example.org/fr» ici", "https://example.org/fr"},
        {"見て「https://example.org/ja」。", "https://example.org/ja"},
        {"参照 https://example.org/zh。然后", "https://example.org/zh"},
        {"It's 'https://example.org/q' or [https://example.org/b_[1]]", "https://example.org/q"},
    };
    std::vector<std::string> texts;
    double top = 20;
    for (const auto& [text, address] : cases)
    {
        texts.push_back(TextJson(text, {20, top, 190, top + 10}));
        top += 15;
    }
    // A marked link leads over HTTP only where its address does not start with its own scheme.
    texts.push_back(
        TextJson(R"(A <!--begin:hyperlink="FILE:///tmp/list.pdf"-->file<!--end:hyperlink--> and )"
                 R"(<!--begin:hyperlink="www.example.org/go?to=https://example.com"-->more<!--end:hyperlink-->)",
                 {20, top, 190, top + 10}));
    top += 15;
    texts.push_back(TextJson("After the links", {20, top, 190, top + 10}));
    ASSERT_THAT(Export(ReportJson({PageJson(texts)}), "r.pdf"), Succeeds());
    const std::string links = OutputOf({"pdfinfo", "-url", "out/r.pdf"});
    // The label in front and the line end behind pin the whole address: one that ran on into the
    // next character, or stopped early, would not match.
    for (const auto& [text, address] : cases)
        EXPECT_THAT(links, HasSubstr(std::string("Annotation    ") + address + "\n")) << text << "\n" << links;
    // The blank before FILE shows that nothing was put in front of a scheme in capitals. The last
    // address does hold a scheme, but inside its query, so it gets one of its own.
    for (const char* address : {"http://www.example.org/s\n", "https://example.org/b_[1]\n", " FILE:///tmp/list.pdf\n",
                                "http://www.example.org/go?to=https://example.com\n"})
        EXPECT_THAT(links, HasSubstr(address)) << links;
    EXPECT_THAT(OutputOf({"pdftotext", "out/r.pdf", "-"}), HasSubstr("After the links"));
}

TEST_F(PDFExport, StoresPhotosAsJPEGOfTheAskedQualityAndChartsLossless)
{
    std::filesystem::copy_file(SourcePath("samples/chart.png"), Path("chart.png"));
    Python("from PIL import Image\nimport random\nrandom.seed(7)\n"
           "img = Image.new('RGB', (300, 200))\n"
           "img.putdata([(x % 256, (y * 3 + random.randrange(40)) % 256, (x + y) % 256)"
           " for y in range(200) for x in range(300)])\nimg.save('photo.png')\n");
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
    // The photo becomes JPEG at quality 25 but stays lossless at 100; the chart stays lossless
    // even at 75. So both the setting and the picture decide.
    for (const CCase& test :
         {CCase{"photo.png", "25", true}, CCase{"photo.png", "100", false}, CCase{"chart.png", "75", false}})
    {
        ASSERT_THAT(Export(pictureReport(test.picture), "r.pdf", {{"Picture.JPEGQuality", test.quality}}), Succeeds());
        const std::string images = OutputOf({"pdfimages", "-list", "out/r.pdf"});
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
    // Level 0 is AES-128, which the file marks as revision 4, and level 1 is AES-256, revision 6.
    // Both are run with copying allowed and printing left out, so one permission is granted and
    // others are refused.
    for (const CCase& test : {CCase{"0", "R = 4", "print low resolution: not allowed"},
                              CCase{"1", "R = 6", "print low resolution: not allowed"}})
    {
        ASSERT_THAT(ExportReport({{"PDF.Encryption.EncryptFile", "1"},
                                  {"PDF.Encryption.Level", test.level},
                                  {"PDF.UserPassword", "open sesame"},
                                  {"PDF.OwnerPassword", "owner"},
                                  {"PDF.Encryption.EnableCopying", "1"}}),
                    Succeeds());
        EXPECT_NE(RunCommand({"qpdf", "--check", "out/r.pdf"}).status, 0) << "opens without its password";
        const std::string encryption = OutputOf({"qpdf", "--password=open sesame", "--show-encryption", "out/r.pdf"});
        EXPECT_THAT(encryption, HasSubstr(test.method));
        EXPECT_THAT(encryption, HasSubstr(test.printing));
        EXPECT_THAT(encryption, HasSubstr("extract for any purpose: allowed"));
        EXPECT_THAT(encryption, HasSubstr("modify other: not allowed"));
        EXPECT_THAT(OutputOf({"pdftotext", "-upw", "open sesame", "out/r.pdf", "-"}), HasSubstr("Second page"));
    }
}

TEST_F(PDFExport, OpensWithPasswordsOfAccentedLettersAsAViewerTakesThem)
{
    // MuPDF turns a typed password into the encoding that each kind of encryption asks for, as viewers do.
    // The owner password holds signs that PDFDocEncoding keeps where Latin-1 has none.
    const char *user = "Grüße \"zu\" Haus", *owner = "Ownér(1)\\ €–Œ•";
    // Both levels are run because they turn the password into bytes differently: revision 4 takes
    // PDFDocEncoding, where ü is the one byte FC, and revision 6 takes UTF-8, where it is C3 BC.
    for (const char* level : {"0", "1"})
    {
        ASSERT_THAT(ExportReport({{"PDF.Encryption.EncryptFile", "1"},
                                  {"PDF.Encryption.Level", level},
                                  {"PDF.UserPassword", user},
                                  {"PDF.OwnerPassword", owner}}),
                    Succeeds());
        for (const char* password : {user, owner})
            EXPECT_EQ(RunCommand({"mutool", "info", "-p", password, "out/r.pdf"}).status, 0) << level << password;
        EXPECT_NE(RunCommand({"mutool", "info", "-p", "Grusse", "out/r.pdf"}).status, 0) << level;
    }
}

TEST_F(PDFExport, RefusesAES128ForAPasswordThatItCannotCarryAndNamesAES256)
{
    Write("out/r.pdf", "earlier");
    // PDFDocEncoding has neither Cyrillic nor Chinese letters, so such a password has no bytes in
    // AES-128 encryption, be it the user's or the owner's.
    for (const auto& [key, password] : {std::pair{"PDF.UserPassword", "пароль"}, {"PDF.OwnerPassword", "密码"}})
    {
        const Options options{{"PDF.Encryption.EncryptFile", "1"}, {key, password}};
        Options aes128 = options;
        aes128.emplace_back("PDF.Encryption.Level", "0");
        const CExportOutcome outcome = ExportReport(aes128);
        EXPECT_THAT(outcome, FailsWith(-13)) << key;
        EXPECT_THAT(ToUtf8(outcome.errorText), HasSubstr("AES-128 encryption cannot carry"));
        EXPECT_THAT(ToUtf8(outcome.errorText), HasSubstr("AES-256 encryption takes any password"));
        EXPECT_THAT(ToUtf8(outcome.errorText), Not(HasSubstr(password)));
        EXPECT_EQ(Read("out/r.pdf"), "earlier");

        Options aes256 = options;
        aes256.emplace_back("PDF.Encryption.Level", "1");
        ASSERT_THAT(ExportReport(aes256), Succeeds()) << key;
        EXPECT_EQ(RunCommand({"mutool", "info", "-p", password, "out/r.pdf"}).status, 0) << key;
        // The AES-256 export has replaced the file; the next round expects the earlier content
        // again.
        Write("out/r.pdf", "earlier");
    }
}

TEST_F(PDFExport, WritesPDFAWithTheInvoiceAsAssociatedFile)
{
    const std::string invoice = R"(<?xml version="1.0" encoding="UTF-8"?>
<rsm:CrossIndustryInvoice xmlns:rsm="urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100"
 xmlns:ram="urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100">
<rsm:ExchangedDocumentContext><ram:GuidelineSpecifiedDocumentContextParameter><ram:ID>urn:cen.eu:en16931:2017</ram:ID>
</ram:GuidelineSpecifiedDocumentContextParameter></rsm:ExchangedDocumentContext></rsm:CrossIndustryInvoice>
)";
    const std::string xml = Write("invoice.xml", invoice);
    // Tracing starts before the export so that its messages are caught. PDF/A is not asked for
    // here; the path of an invoice alone switches it on, as the trace says.
    StartTracing();
    ASSERT_THAT(ExportReport({{"PDF.ZUGFeRDXmlPath", xml}, {"PDF.Title", "Invoice 42 <A&B>"}}), Succeeds());
    EXPECT_THAT(m_sTrace, HasSubstr("forcing PDF/A Mode"));
    EXPECT_EQ(RunCommand({"qpdf", "--check", "out/r.pdf"}).status, 0);

    std::filesystem::create_directory(Path("attached"));
    // pdfdetach saves the attachment under the name the PDF gives it: factur-x.xml, though the
    // source is called invoice.xml. The content must come back byte for byte.
    OutputOf({"pdfdetach", "-saveall", "-o", Path("attached"), "out/r.pdf"});
    EXPECT_EQ(Read("attached/factur-x.xml"), invoice);

    const std::string objects = Objects();
    // The profile EN 16931 comes from the guideline ID in the invoice. The title is escaped as XML
    // in the metadata but stands as it is in the information dictionary. In the name /text#2fxml
    // the slash of the media type is written as #2f, because a plain slash would start a new name,
    // and /F 4 is the print flag that PDF/A asks of annotations.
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

TEST_F(PDFExport, WritesTheSameDocumentInformationIntoPDFAsDictionaryAndMetadata)
{
    // The texts are chosen to come out differently if the dictionary and the metadata each treat
    // them in their own way: quotation marks, a backslash, the end mark of a CDATA section,
    // control characters and a noncharacter.
    ASSERT_THAT(ExportReport({{"PDF.PDFAMode", "1"},
                              {"PDF.Title", "Rechnung \"Q1\" (vorläufig) \\ ]]> <&> 日本語"},
                              {"PDF.Author", "O'Brien\x01 & Søn\x1f"},
                              {"PDF.Subject", "Line one\r\nline two\ttab\nthree\xEF\xBF\xBF"},
                              {"PDF.Keywords", "a;b, c (d) \\n"}}),
                Succeeds());
    // Each text as the information dictionary holds it, and as a reader of XML takes it from the metadata.
    const std::string texts = Python(R"(
import json, subprocess, sys
from lxml import etree
objects = json.loads(subprocess.run(['qpdf', '--json=2', '--json-key=qpdf', sys.argv[1]], capture_output=True,
                                    check=True).stdout)['qpdf'][1]
info = objects['obj:' + objects['trailer']['value']['/Info']]['value']
xmp = etree.fromstring(subprocess.run(['pdfinfo', '-meta', sys.argv[1]], capture_output=True, check=True).stdout)
space = {'dc': 'http://purl.org/dc/elements/1.1/', 'pdf': 'http://ns.adobe.com/pdf/1.3/'}
for key, path in (('/Title', 'dc:title//rdf:li'), ('/Author', 'dc:creator//rdf:li'),
                  ('/Subject', 'dc:description//rdf:li'), ('/Keywords', 'pdf:Keywords'), ('/Producer', 'pdf:Producer')):
    found = xmp.xpath('//' + path, namespaces=dict(space, rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'))
    print(repr(info[key][2:]), repr(found[0].text if found else None))
)",
                                     {Path("out/r.pdf")});
    // qpdf marks a text in its JSON with u: in front, which the script cuts off. The characters
    // 01, 1F and U+FFFF are gone from both sides, as XML cannot hold them, while the tab and both
    // kinds of line end are kept. A carriage return survives an XML parser only as a character
    // reference.
    EXPECT_EQ(texts,
              "'Rechnung \"Q1\" (vorläufig) \\\\ ]]> <&> 日本語' 'Rechnung \"Q1\" (vorläufig) \\\\ ]]> <&> 日本語'\n"
              "\"O'Brien & Søn\" \"O'Brien & Søn\"\n"
              "'Line one\\r\\nline two\\ttab\\nthree' 'Line one\\r\\nline two\\ttab\\nthree'\n"
              "'a;b, c (d) \\\\n' 'a;b, c (d) \\\\n'\n"
              "'Ravora PDF export' 'Ravora PDF export'\n");
}

TEST_F(PDFExport, RefusesToEncryptPDFAAndWritesNothingInItsPlace)
{
    Write("out/r.pdf", "earlier");
    // PDF/A asked for outright, or forced by an invoice on top of a saved encryption.
    const std::string xml = Write("invoice.xml", "<Invoice/>");
    // The second set does not name PDF/A; the invoice brings it in, and the refusal must be the
    // same.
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
    for (const Options& options : {Options{{"PDF.ZUGFeRDXmlPath", Path("missing.xml")}},
                                   Options{{"PDF.ZUGFeRDXmlPath", Path("missing.xml")}, {"PDF.PDFAMode", "1"}}})
    {
        const CExportOutcome outcome = ExportReport(options);
        EXPECT_THAT(outcome, FailsWith(-13));
        EXPECT_THAT(ToUtf8(outcome.errorText), HasSubstr("missing.xml\" does not exist"));
        EXPECT_THAT(List("out"), testing::IsEmpty());
    }
}

TEST_F(PDFExport, RefusesAnInvoiceThatIsNotWellFormedXMLBeforeItWritesAnything)
{
    Write("out/r.pdf", "earlier");
    // The first text is built with its length of 18, because it holds zero bytes at which a plain
    // C string would end. Offsets in the reasons count bytes from 0: in the sixth text, nine bytes
    // of the start tag and the letters Gr come first, so the wrong byte is at 11.
    const std::pair<std::string, std::string> cases[] = {
        {std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR<x", 18), "text outside the document element"},
        {"", "no document element"},
        {"<a>unclosed", "Start-end tags mismatch at offset 10"},
        {"<Invoice/>trailing text", "text outside the document element"},
        {"<Invoice/><Invoice/>", "a second document element"},
        // Latin-1 bytes where no declaration, or one that names UTF-8, says that the text is UTF-8.
        {"<Invoice>Gr\xFCn</Invoice>", "its bytes are no UTF-8 at offset 11"},
        {"<?xml version=\"1.0\" encoding=\"utf-8\"?><Invoice>\xE9</Invoice>", "its bytes are no UTF-8 at offset 47"},
    };
    for (const auto& [content, reason] : cases)
    {
        SCOPED_TRACE(content);
        const std::string xml = Write("invoice.xml", content);
        // Embedded by the PDF engine, or by a converter that would never be started.
        for (const Options& options : {Options{{"PDF.ZUGFeRDXmlPath", xml}},
                                       Options{{"PDF.ZUGFeRDXmlPath", xml}, {"PDF.ZUGFeRDModulePath", xml}}})
        {
            const CExportOutcome outcome = ExportReport(options);
            EXPECT_THAT(outcome, FailsWith(-13));
            EXPECT_THAT(ToUtf8(outcome.errorText), HasSubstr("invoice.xml\" is not well-formed XML: " + reason));
            EXPECT_EQ(Read("out/r.pdf"), "earlier");
            EXPECT_THAT(List("tmp"), testing::IsEmpty());
        }
    }
}

// The bytes that are no UTF-8 above, in an encoding that the declaration names, are the receiver's to read.
TEST_F(PDFExport, TakesAnInvoiceInTheEncodingThatItsDeclarationNames)
{
    // The byte E9 is one that was refused above. In both of these encodings it is the letter é, so
    // the declaration alone makes the difference.
    for (const char* encoding : {"ISO-8859-1", "windows-1252"})
    {
        const std::string xml = Write("invoice.xml", std::string("<?xml version=\"1.0\" encoding=\"") + encoding +
                                                         "\"?><Invoice>\xE9</Invoice>");
        EXPECT_THAT(ExportReport({{"PDF.ZUGFeRDXmlPath", xml}}), Succeeds()) << encoding;
    }
}

TEST_F(PDFExport, TellsTheProfileOfAnInvoiceInUTF16AndCarriesItAsItStands)
{
    // The guideline ID names en16931 first and basic last; BASIC is expected below, so the later
    // part decides the profile.
    const std::u16string invoice = uR"(<?xml version="1.0" encoding="UTF-16"?>
<rsm:CrossIndustryInvoice xmlns:rsm="urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100"
 xmlns:ram="urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100">
<rsm:ExchangedDocumentContext><ram:GuidelineSpecifiedDocumentContextParameter>
<ram:ID>urn:cen.eu:en16931:2017#compliant#urn:factur-x.eu:1p0:basic</ram:ID>
</ram:GuidelineSpecifiedDocumentContextParameter></rsm:ExchangedDocumentContext></rsm:CrossIndustryInvoice>
)";
    for (const bool bigEndian : {false, true})
    {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t unit : invoice)
        {
            // Each 16-bit unit is split by shifting, so the result does not depend on the byte
            // order of the machine: < is 3C 00 in little endian and 00 3C in big endian.
            const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        const std::string xml = Write("invoice.xml", bytes);
        ASSERT_THAT(ExportReport({{"PDF.ZUGFeRDXmlPath", xml}}), Succeeds());
        EXPECT_THAT(Objects(), HasSubstr("<fx:ConformanceLevel>BASIC</fx:ConformanceLevel>")) << bigEndian;
        // The attachment of the first round has to go, or an export that lost its own would be
        // compared with the old file.
        std::filesystem::remove_all(Path("attached"));
        std::filesystem::create_directory(Path("attached"));
        OutputOf({"pdfdetach", "-saveall", "-o", Path("attached"), "out/r.pdf"});
        EXPECT_EQ(Read("attached/factur-x.xml"), bytes) << bigEndian;
    }
}

TEST_F(PDFExport, FailsWhenTheDiskIsFullAndLeavesNoFile)
{
    // The outcome stands outside the block because the limit goes out of scope at its end, before
    // the folders are looked at.
    CExportOutcome outcome;
    {
        const CFileSizeLimit fullDisk(2000);
        outcome = ExportReport();
    }
    EXPECT_THAT(outcome, FailsWith(-12));
    EXPECT_THAT(outcome.files, testing::IsEmpty());
    EXPECT_THAT(List("out"), testing::IsEmpty());
    EXPECT_THAT(List("tmp"), testing::IsEmpty());
}

TEST_F(PDFExport, OpensListsAndNamesTheSameFileForAPageNumberInTheName)
{
    // The report has two pages but a PDF is one file, so %d is filled in once, with 1.
    const CExportOutcome outcome = Export(m_sReport, "r-%d.pdf");
    ASSERT_THAT(outcome, Succeeds());
    EXPECT_THAT(NamesOf(outcome), testing::ElementsAre("r-1.pdf"));
    EXPECT_THAT(List("out"), testing::ElementsAre("r-1.pdf"));
}

TEST_F(PDFExport, PacksTheDocumentIntoTheArchiveAskedFor)
{
    const CExportOutcome outcome = Export(
        m_sReport, "r.pdf", {{"Export.SaveAsZIP", "1"}, {"Export.ZIPPath", Path("out")}, {"Export.ZIPFile", "r.zip"}});
    ASSERT_THAT(outcome, Succeeds());
    EXPECT_THAT(NamesOf(outcome), testing::ElementsAre("r.zip"));
    OutputOf({"unzip", "-o", "-d", Path("unpacked"), "out/r.zip"});
    EXPECT_EQ(RunCommand({"qpdf", "--check", "unpacked/r.pdf"}).status, 0);
}

TEST_F(PDFExport, TracesTheOptionsThatTheEngineDoesNotActOn)
{
    StartTracing();
    // Two known options get values outside their ranges, and one option is not known at all; each
    // is traced, and the export succeeds all the same.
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
    for (const auto& [level, quality] :
         {std::pair<std::string, std::string>{"3", "75"}, {"0", "0"}, {"7", "0"}, {"-1", "0"}})
    {
        // The quality is set to 0 first, so that the 75 of the first round cannot be mistaken for
        // a result of the later ones.
        Set({{"Picture.JPEGQuality", "0"}, {"PDF.JPEGQuality", level}});
        EXPECT_EQ(Get("PDF.JPEGQuality"), level);
        EXPECT_EQ(Get("Picture.JPEGQuality"), quality) << level;
    }

    // This older stream has no names: after the first line, the position tells the option. The
    // fourth value, 3, is the transition effect, the fifth the title, and the last two are the
    // outline and its depth. It has no place for an author, so PDF.Author comes out empty.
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
    ASSERT_EQ(saved.size(), 21u);
    EXPECT_EQ(saved[0], "***vornik PDF-Export-Options V3.0***");
    for (const std::string& value : saved)
        EXPECT_THAT(value, Not(HasSubstr("sesame"))) << value;

    UseFormat("PDF");
    ASSERT_EQ(LoadOptions(saved), S_OK);
    EXPECT_EQ(Get("PDF.UserPassword"), "open sesame");
    EXPECT_EQ(Get("PDF.OwnerPassword"), "owner secret");
    EXPECT_EQ(Get("PDF.Author"), "Ann");

    // Older streams held them in clear text.
    Strings older = saved;
    // Position 17 holds the owner password. A plain text there is taken as it is, while the user
    // password in the same stream stays protected, so loading must tell the two forms apart value
    // by value.
    older[17] = "plain owner";
    ASSERT_EQ(LoadOptions(older), S_OK);
    EXPECT_EQ(Get("PDF.OwnerPassword"), "plain owner");
}
TEST_F(PDFExport, EmbedsTheFontsThatItsFontModeAndExclusionsSay)
{
    // Western texts in the font of the page pictures, and in Arial, a standard font; a Chinese one in any case.
    const std::string arial =
        ReportJson({PageJson({TextJson("Plain text in Arial"), TextJson("龙井茶", {20, 40, 120, 50})})});
    struct CCase
    {
        const std::string* report;
        const char *mode, *excluded, *pdfA;
        std::string fonts;
    };
    // In the expected summary, C is the Chinese text and W the Western one. Mode 5 embeds subsets
    // except for the excluded faces. Modes 0 and 1 leave Arial out, yet mode 1 embeds the font of
    // the page pictures whole, as mode 3 does with Arial. Mode 2 embeds a subset, and mode 4 draws
    // outlines and has no fonts. PDF/A embeds the fonts in spite of mode 0 and the exclusion. The
    // list of faces is split at semicolons; a blank after one and small letters make no
    // difference.
    const CCase cases[] = {
        {&arial, "5", "", "0", "C:yes-yes W:yes-yes\n"},
        {&arial, "5", "Arial", "0", "C:yes-yes W:no-no\n"}, // as by default
        {&arial, "0", "", "0", "C:yes-yes W:no-no\n"},
        {&arial, "1", "", "0", "C:yes-yes W:no-no\n"},
        {&arial, "3", "", "0", "C:yes-yes W:yes-no\n"},
        {&arial, "0", "Arial", "1", "C:yes-yes W:yes-yes\n"},
        {&m_sReport, "1", "", "0", "C:yes-yes W:yes-no\n"},
        {&m_sReport, "2", "", "0", "C:yes-yes W:yes-yes\n"},
        {&m_sReport, "5", "Arial; liberation sans", "0", "C:yes-yes W:no-no\n"},
        {&m_sReport, "4", "", "0", "\n"},
    };
    for (const CCase& test : cases)
    {
        ASSERT_THAT(
            Export(*test.report, "r.pdf",
                   {{"PDF.FontMode", test.mode}, {"PDF.ExcludedFonts", test.excluded}, {"PDF.PDFAMode", test.pdfA}}),
            Succeeds());
        EXPECT_EQ(FontSummary(), test.fonts) << test.mode << " " << test.excluded << " " << test.pdfA;
        EXPECT_EQ(RunCommand({"qpdf", "--check", "out/r.pdf"}).status, 0);
        // A font left out or embedded whole still reads back; outlines are no text at all.
        const std::string text = OutputOf({"pdftotext", "out/r.pdf", "-"});
        // Both sides are truth values: the text must be found when the summary lists fonts, and
        // must not be found when it is the empty line of mode 4.
        EXPECT_EQ(text.find(test.report == &arial ? "Plain text in Arial" : "Second page") != std::string::npos,
                  !test.fonts.empty() && test.fonts != "\n");
    }
    // Outlines are drawn all the same.
    EXPECT_NE(InkBox(2), "blank\n");

    // A face whose name holds the characters that a PDF name must escape.
    const std::string odd =
        ReportJson({PageJson({TextJson("Odd face")})},
                   R"("DefaultFont": "{(0,0,0),10,-13,0,0,0,400,0,0,0,0,0,0,0,0,Odd \"Fa(ce)/y#%}")");
    ASSERT_THAT(Export(odd, "r.pdf", {{"PDF.FontMode", "5"}, {"PDF.ExcludedFonts", "Arial;Odd \"Fa(ce)/y#%"}}),
                Succeeds());
    const CCommandResult check = RunCommand({"qpdf", "--check", "out/r.pdf"});
    EXPECT_EQ(check.status, 0);
    EXPECT_THAT(check.out + check.err, Not(HasSubstr("WARNING")));
    // The blank of the face name is dropped in the PDF, and the two blanks at the end show that
    // the name stops there.
    EXPECT_THAT(OutputOf({"pdffonts", "out/r.pdf"}), HasSubstr("Odd\"Fa(ce)/y#%  "));
}

TEST_F(PDFExport, LeavesOutOrEmbedsEachFaceByItsOwnNameWhereFacesShareAFontFile)
{
    // Arial and Helvetica are both drawn from Liberation Sans; so is the Cyrillic text, which no Western font holds.
    const auto text = [](const std::string& words, const std::string& face, int weight, double top)
    {
        return ObjectJson(ObjectType::Text, {20, top, 190, top + 10},
                          R"("Paragraph": {"Text": )" + Quoted(words) + R"(, "Font": "{(0,0,0),10,-13,0,0,0,)" +
                              std::to_string(weight) + ",0,0,0,0,0,0,0,0," + face + R"(}", "Rect.SCM": )" +
                              RectJson({20, top, 190, top + 10}) + "}");
    };
    const std::string report =
        ReportJson({PageJson({text("Text in Arial", "Arial", 400, 20), text("Bold in Arial", "Arial", 700, 35),
                              text("Text in Helvetica", "Helvetica", 400, 50),
                              text("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", "Arial", 400, 65)})});
    // With Arial excluded, its regular and bold faces are left out, while Helvetica and the
    // Cyrillic text still need Liberation Sans, as two fonts. With both excluded, just the
    // Cyrillic one is embedded. With nothing excluded, the four texts need three fonts, because
    // the three regular ones share two. The names are sorted by their characters, and a comma or
    // hyphen comes before the colon.
    const std::pair<const char*, const char*> cases[] = {
        {"Arial", "Arial,Bold:no Arial:no LiberationSans:yes LiberationSans:yes\n"},
        {"Arial;Helvetica", "Arial,Bold:no Arial:no Helvetica:no LiberationSans:yes\n"},
        {"", "LiberationSans-Bold:yes LiberationSans:yes LiberationSans:yes\n"},
    };
    for (const auto& [excluded, fonts] : cases)
    {
        ASSERT_THAT(Export(report, "r.pdf", {{"PDF.ExcludedFonts", excluded}}), Succeeds());
        // Each font by its name without the subset's tag, and whether it is embedded.
        EXPECT_EQ(Python(R"(
import subprocess, sys
lines = subprocess.run(['pdffonts', sys.argv[1]], capture_output=True, text=True).stdout.splitlines()[2:]
print(' '.join(sorted(line.split()[0].split('+')[-1] + ':' + line.split()[-5] for line in lines)))
)",
                         {Path("out/r.pdf")}),
                  fonts)
            << excluded;
        EXPECT_EQ(RunCommand({"qpdf", "--check", "out/r.pdf"}).status, 0) << excluded;
        // The text is the same for each exclusion: leaving a font out must not change what is read
        // back. The form feed ends the page.
        EXPECT_EQ(OutputOf({"pdftotext", "out/r.pdf", "-"}), "Text in Arial\n\nBold in Arial\n\nText in Helvetica\n\n"
                                                             "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\n\n\f")
            << excluded;
    }
}

TEST_F(PDFExport, OpensOnTheViewAskedForWithBookmarksAndTransitions)
{
    // Bookmarks are not asked for here, so they come from the default; page mode 1 opens the panel
    // that shows them, and effect 5 is the dissolve.
    ASSERT_THAT(ExportReport({{"PDF.PageMode", "1"}, {"PDF.TransitionEffect", "5"}}), Succeeds());
    EXPECT_EQ(RunCommand({"qpdf", "--check", "out/r.pdf"}).status, 0);
    std::string objects = Objects();
    for (const char* expected :
         {"/PageMode /UseOutlines", "/Outlines", "/Title (Page 1)", "/Title (Page 2)", "/S /Dissolve", "/Type /Trans"})
        EXPECT_THAT(objects, HasSubstr(expected));

    ASSERT_THAT(ExportReport({{"PDF.PageMode", "3"}, {"PDF.AddOutline", "0"}, {"PDF.TransitionEffect", "0"}}),
                Succeeds());
    // The file has to be read anew; the text from the first export would still hold the outlines.
    objects = Objects();
    EXPECT_THAT(objects, HasSubstr("/PageMode /FullScreen"));
    for (const char* absent : {"/Outlines", "/Type /Trans"})
        EXPECT_THAT(objects, Not(HasSubstr(absent)));
}

TEST_F(PDFExport, TurnsAnUprightPictureWithItsLandscapePageAndLosesNothing)
{
    CPagePicture tall;
    for (int line = 0; line < 27; ++line)
        tall.texts.push_back("Line " + std::to_string(line + 1));
    Write("tall.emf", RecordPagePicture(tall));
    ASSERT_THAT(Export(ReportJson({MetafilePageJson("tall.emf", true)}), "r.pdf"), Succeeds());
    // The sheet is 297 × 210 mm. Ink that begins 10 mm from the picture's left edge ends up at 210
    // - 10 = 200 mm from the top, and a top value of 20 means that the ink reached 190 mm across
    // the picture.
    EXPECT_THAT(Info(), HasSubstr("841.89 x 595.276 pts"));
    // The frame's box from 10 mm and the last line at 280 mm of the picture: on the sheet, the picture's top is its
    // left edge and its left edge its bottom.
    EXPECT_EQ(InkBox(), "10 20 284 200\n");
    EXPECT_THAT(OutputOf({"pdftotext", "out/r.pdf", "-"}), HasSubstr("Line 27"));
}

TEST_F(PDFExport, MakesADrawingBeyondItsFrameSmallerOnlyWhenAsked)
{
    // A page picture whose bounds say that it draws down to 400 mm, as some programs record.
    CEmfRecorder recorder(21000, 29700);
    recorder.SelectObject(recorder.CreateBrush(0, RGB(0, 0, 0)));
    recorder.Rectangle({2000, 2000, 6000, 6000});
    recorder.Rectangle({2000, 35000, 6000, 39000});
    CByteArray emf = recorder.Finish();
    // In the header the bounds start at offset 8 with left, top and right, so offset 20 is their
    // bottom. It is set after Finish, so that it stands whatever the recorder worked out.
    WriteLittleEndian<std::int32_t>(emf, 20, 39999);
    Write("long.emf", std::string(AsChars(emf)));
    const std::string report = ReportJson({MetafilePageJson("long.emf")});

    ASSERT_THAT(Export(report, "r.pdf"), Succeeds());
    // The scale is 297 / 400 = 0.7425: 20 mm becomes 14.9, 60 becomes 44.6 and 390 becomes 289.6,
    // which round to the values here.
    EXPECT_EQ(InkBox(), "15 15 45 290\n") << "both squares, three quarters as large";
    ASSERT_THAT(Export(report, "r.pdf", {{"PDF.FitToPage", "0"}}), Succeeds());
    EXPECT_EQ(InkBox(), "20 20 60 60\n");
}

TEST_F(PDFExport, FitsTextsToTheirWidthsOrPlacesEachGlyph)
{
    // Four letters that the picture spaces 10 mm apart, much wider than the font sets them.
    CEmfRecorder recorder(21000, 29700);
    LOGFONT font;
    font.lfHeight = -420;
    font.lfWeight = FW_NORMAL;
    font.lfFaceName = u"Liberation Sans";
    recorder.SelectObject(recorder.CreateFont(font));
    const std::int32_t advances[] = {1000, 1000, 1000, 1000};
    recorder.ExtTextOut({2000, 5000}, 0, {2000, 4000, 18000, 6000}, u"MMMM", advances);
    Write("spaced.emf", std::string(AsChars(recorder.Finish())));
    const std::string report = ReportJson({MetafilePageJson("spaced.emf")});
    // pdftotext may report the spread letters as separate words, so the span runs from the
    // leftmost start to the rightmost end over all of them. Points become millimetres by 25.4 /
    // 72.
    const std::string span = R"py(
import re, sys
words = re.findall(r'xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)"', open(sys.argv[1]).read())
print((max(float(w[1]) for w in words) - min(float(w[0]) for w in words)) * 25.4 / 72)
)py";
    struct CCase
    {
        const char *fitText, *exactPositioning;
        double width; ///< millimetres, from the first letter's start to the last one's end
    };
    // The font sets an M 3.5 mm wide. Fitted, the run is stretched to the width it is given, but to twice its own
    // at most; unfitted it keeps its own; placed, each letter starts where the picture puts it.
    for (const CCase& test : {CCase{"1", "0", 28}, CCase{"0", "0", 14}, CCase{"1", "1", 33.5}})
    {
        // Four letters are 4 × 3.5 = 14 mm wide on their own. The picture asks for 40 mm, but
        // twice the own width is the limit, which gives 28. Placed one by one, three steps of 10
        // mm and the last letter make 33.5; exact placing wins although fitting is on as well.
        ASSERT_THAT(
            Export(report, "r.pdf", {{"PDF.FitText", test.fitText}, {"PDF.ExactPositioning", test.exactPositioning}}),
            Succeeds());
        OutputOf({"pdftotext", "-bbox", "out/r.pdf", "words.html"});
        EXPECT_NEAR(std::stod(Python(span, {Path("words.html")})), test.width, 1)
            << test.fitText << test.exactPositioning;
    }
}

} // namespace

namespace
{
// The numbers by which the tests address the dialog's controls. They must agree with those of the
// dialog, as the tests name a control by nothing else.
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
    // The steps are handed over before the dialog is opened; OptionsDialog below runs them in
    // place of a user.
    m_user.Expect(
        [](CDialog& dialog)
        {
            // A slider step is 25 percent: 75 stands at 3, and moving to 4 below gives 100.
            EXPECT_EQ(dialog.Item(kQualitySlider).value, 3);
            EXPECT_EQ(dialog.Item(kQualityLabel).text, u"75%");
            EXPECT_EQ(dialog.Item(kPDFABox).value, 1);
            // With an invoice set, PDF/A shows as ticked and cannot be unticked. The font modes
            // are locked with it, as PDF/A embeds the fonts in any case, and the box for printing
            // is locked while nothing is encrypted.
            EXPECT_FALSE(dialog.Item(kPDFABox).IsOperable());
            EXPECT_FALSE(dialog.Item(kFontModeList).IsOperable());
            EXPECT_FALSE(dialog.Item(kEnablePrintingBox).IsOperable());
            EXPECT_EQ(dialog.Item(kCompressionList).items.size(), 2u);
            EXPECT_EQ(dialog.Item(kEncryptionLevelList).items.size(), 2u);
            EXPECT_EQ(dialog.Item(kFontModeList).items.size(), 6u);
            EXPECT_EQ(dialog.Item(kFontModeList).value, 5);
            EXPECT_TRUE(dialog.Dispatch({kQualitySlider, 4}));
            EXPECT_EQ(dialog.Item(kQualityLabel).text, u"100%");
            EXPECT_TRUE(dialog.Dispatch({kTitleEdit, 0, u"Report & Co"}));
            EXPECT_TRUE(dialog.Dispatch({IDOK}));
        });
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), S_OK);
    EXPECT_EQ(Get("Picture.JPEGQuality"), "100");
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
                // The box is empty on opening in the second set alone. Encryption is still on
                // there, and ticking PDF/A has to switch it off; in the other sets it shows as off
                // from the start.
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
        // The two values are joined into one string: 10 is PDF/A on and encryption off.
        EXPECT_EQ(Get("PDF.PDFAMode") + Get("PDF.Encryption.EncryptFile"), "10");
    }
}

TEST_F(PDFExport, OptionsDialogEnablesTheSecuritySettingsWithEncryption)
{
    m_user.Expect(
        [](CDialog& dialog)
        {
            EXPECT_FALSE(dialog.Item(kEnablePrintingBox).IsOperable());
            // The order matters: the box for printing can be used only once encryption is ticked.
            EXPECT_TRUE(dialog.Dispatch({kEncryptFileBox, 1}));
            EXPECT_TRUE(dialog.Item(kEnablePrintingBox).IsOperable());
            EXPECT_TRUE(dialog.Dispatch({kEnablePrintingBox, 1}));
            EXPECT_TRUE(dialog.Dispatch({kEncryptionLevelList, 0}));
            EXPECT_TRUE(dialog.Dispatch({IDOK}));
        });
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), S_OK);
    EXPECT_EQ(Get("PDF.Encryption.EncryptFile"), "1");
    EXPECT_EQ(Get("PDF.Encryption.EnablePrinting"), "1");
    EXPECT_EQ(Get("PDF.Encryption.Level"), "0");
    EXPECT_EQ(Get("PDF.PDFAMode"), "0");
}
} // namespace

namespace
{
// Tests the programs of the build rather than an exporter in this process. Each round works on a
// copy in the sandbox, so the build's own engine module is not exchanged.
class PDFEngineModule : public CSandboxTest
{
protected:
    /// A copy of the build's programs and modules, with another file in place of the PDF engine module.
    std::string CopyBuildWith(const std::string& engine)
    {
        // The copy leaves the engine out, and the file given takes its place under the same name.
        // An empty name leaves the place empty, as if the engine had not been installed.
        const std::filesystem::path bin = CopyBuildWithout("bin", {"vxrv23xl.dll"});
        if (!engine.empty())
            std::filesystem::copy_file(BinaryPath(engine), bin / "vxrv23xl.dll");
        return (bin / "rvexport").string();
    }
};

TEST_F(PDFEngineModule, IsOfferedOnlyWhenItHasEveryEntryPointInUse)
{
    // The third case is a real shared library put in the engine's place: that a file of the right
    // name is there must not be enough to offer the format.
    for (const auto& [engine, offered] :
         {std::pair<std::string, bool>{"vxrv23xl.dll", true}, {"", false}, {"libravora_platform.so", false}})
    {
        // The copy of the round before has to go first, so that its engine module cannot stay in
        // the folder.
        std::filesystem::remove_all(Path("bin"));
        const std::string formats = OutputOf({CopyBuildWith(engine), "formats"});
        EXPECT_EQ(formats.find("PDF\t") != std::string::npos, offered) << engine;
        EXPECT_THAT(formats, HasSubstr("XML\t"));
    }
}
} // namespace
