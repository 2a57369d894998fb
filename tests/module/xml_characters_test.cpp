// What every kind that writes XML makes of the characters that XML handles with care: the documents stay
// well-formed, characters that XML cannot hold are left out, and markup characters come back as text.
#include "api/report_objects.h"
#include "tests/support/export_test.h"

namespace
{
/// Control characters, the two noncharacters that XML bars, quotes, markup and the end of a CDATA section.
const std::string kAwkward = "a\x01"
                             "b\x1F"
                             "c\xEF\xBF\xBE"
                             "d\xEF\xBF\xBF"
                             "e \"f\" 'g' <h> & ]]> i";
const std::string kKept = "abcde \"f\" 'g' <h> & ]]> i";

/// Python that reads `part` of the result, strictly as XML, into `tree`; a file that is not well-formed fails.
const std::string kReadPart = R"(
import sys, zipfile, subprocess, lxml.etree
path, part = sys.argv[1], sys.argv[2]
if part == 'xmp':
    data = subprocess.run(['pdfinfo', '-meta', path], check=True, capture_output=True).stdout
elif part:
    data = zipfile.ZipFile(path).read(part)
else:
    data = open(path, 'rb').read()
tree = lxml.etree.fromstring(data, lxml.etree.XMLParser(load_dtd=True, no_network=True))
def texts(name):
    return ''.join(element.text or '' for element in tree.iter('{*}' + name))
)";

struct CWriterCase
{
    std::string format, file, part;
    /// An option that lands in the document, with a value that holds surrogates without their partners.
    std::u16string titleKey;
    /// What the reader prints.
    std::string read, expected;
};

class XMLCharacters : public CExportTest
{
};

TEST_F(XMLCharacters, EveryXMLWriterLeavesOutWhatXMLCannotHoldAndKeepsTheRest)
{
    const std::u16string title = u"T\xD800"
                                 u"i\xDC00"
                                 u"t\uFFFEle\x01";
    const CWriterCase cases[] = {
        {"SVG", "r.svg", "", u"", "print(texts('text'))", kKept},
        {"XML", "r.xml", "", u"XML.Title", "print(tree.findtext('Title'), tree.findtext('.//Paragraph/Text'))",
         "Title " + kKept},
        {"PDF", "r.pdf", "xmp", u"PDF.Title", "print(texts('li'))", "Title"},
        {"DOCX", "r.docx", "word/document.xml", u"", "print(texts('t'))", kKept},
        {"PPTX", "r.pptx", "ppt/slides/slide1.xml", u"", "print(texts('t'))", kKept},
        // A spreadsheet keeps what XML cannot hold as escapes of its own.
        {"XLS", "r.xlsx", "xl/sharedStrings.xml", u"", "print(texts('t'))",
         "a_x0001_b_x001F_c_xFFFE_d_xFFFF_e \"f\" 'g' <h> & ]]> i"},
        // The family's pages write a surrogate without its partner as a replacement character.
        {"XHTML", "r.htm", "", u"XHTML.Title", "print(texts('title'), texts('p'))",
         "T\xEF\xBF\xBDi\xEF\xBF\xBDtle " + kKept},
        {"HTML5", "r.htm", "", u"", "print(texts('p'))", kKept},
    };
    const std::string report = ReportJson({PageJson({TextJson(kAwkward, {20, 20, 190, 30})})});
    for (const CWriterCase& test : cases)
    {
        SCOPED_TRACE(test.format);
        UseFormat(test.format);
        if (!test.titleKey.empty())
        {
            ASSERT_EQ(m_pExporter->SetOptionString(test.titleKey.c_str(), title.c_str()), S_OK);
        }
        const Options options = test.format == "PDF" ? Options{{"PDF.PDFAMode", "1"}} : Options{};
        ASSERT_THAT(Export(report, test.file, options), Succeeds());
        std::string path = Path("out/" + test.file);
        if (test.format == "HTML5")
        {
            // A page file is the body of the viewer's page.
            path = Write("page.htm", "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                                     "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\"><html "
                                     "xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head><body>" +
                                         Read("out/r1.htm") + "</body></html>");
        }
        EXPECT_EQ(Python(kReadPart + test.read, {path, test.part}), test.expected + "\n");
        if (test.format == "PDF")
        {
            // The document's information says what its metadata says.
            EXPECT_THAT(OutputOf({"pdfinfo", path}), testing::HasSubstr("Title:           Title\n"));
        }
        std::filesystem::remove_all(Path("out"));
    }
}
} // namespace
