// RTF texts as word processors write them, read by every kind that takes them as text: the HTML family, DOCX and
// the RTF document, which merges them into its own. Each result is read back by another program.
#include "api/report_objects.h"
#include "platform/format.h"
#include "tests/office_exports/office_readers.h"

#include <gmock/gmock.h>

namespace
{
using ::testing::HasSubstr;
using ::testing::Not;

struct CRtfCase
{
    std::string source, text;
};

// Each text starts with its own mark, so that a case is found in the whole document.
const CRtfCase kCases[] = {
    // Word writes Japanese with two bytes of fallback after each character.
    {R"({\rtf1\ansi A1 \uc2\u12478\'83\'5d\u12523\'83\'8b\u12466\'83\'51.})", "A1 ゾルゲ."},
    // "\ucN" holds for its group only; a line end between "\uN" and its fallback is neither.
    {"{\\rtf1\\ansi A2 {\\uc0\\u8364 5}\\u8364?, Euro\\u8364\r\n?sign Goth\\u-10179\r\n?\\u-8704\r\n?ic.}",
     "A2 €5€, Euro€sign Goth😀ic."},
    {R"({\rtf1\ansi A3 d\rquote indexation a\emdash b\endash c \lquote x\rquote  \ldblquote y\rdblquote  \bullet\~z.})",
     "A3 d’indexation a—b–c ‘x’ “y” •\u00A0z."},
    // A "\*" in the middle of a group hides nothing.
    {R"({\rtf1\ansi A4 {\loch\f0\i0\b0\*\cs7 quick fox}{\*\unknown hidden}.})", "A4 quick fox."},
    {R"({\rtf1\ansi A5 \trowd\cellx1000\cellx2000\pard\intbl Aaa\cell Bbb\cell\row\pard .})", "A5 Aaa Bbb ."},
    {R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset204 Cyr;}}\f0 A6 \f1\'cf\'f0\'e8\f0 .})", "A6 При."},
    {R"({\rtf1\mac A7 caf\'8e.})", "A7 café."},
    {R"({\rtf1\ansi\ansicpg932 A8 \'83\'5c\'83\'74\'83\'67.})", "A8 ソフト."},
    {R"({\rtf1\ansi\deff0{\fonttbl{\f0\fnil\fcharset128\cpg65001 Uni;}} A9 \'e4\'b8\'ad\'e5\'9c\'8b.})", "A9 中國."},
    // Binary data outside a picture is no text.
    {R"({\rtf1\ansi A10 x\bin3 abcy.})", "A10 xy."},
    // Text that names no font, also after "\plain", is in the default font and its code page.
    {R"({\rtf1\ansi\deff1{\fonttbl{\f0 Arial;}{\f1\fcharset204 Cyr;}}A11 \'cf\'f0\'e8 {\f0 x}\f0\plain\'cf.})",
     "A11 При xП."},
};

std::string Squeezed(const std::string& text)
{
    std::string squeezed;
    for (const char c : text)
    {
        const bool isBlank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!isBlank)
            squeezed += c;
        else if (!squeezed.empty() && squeezed.back() != ' ')
            squeezed += ' ';
    }
    return squeezed;
}

class RtfTexts : public COfficeExportTest
{
protected:
    /// One page with every case, each in a box of its own, below the one before.
    static std::string Report(const std::string& job = {})
    {
        std::vector<std::string> objects;
        double top = 20;
        for (const CRtfCase& rtf : kCases)
        {
            objects.push_back(
                ObjectJson(ObjectType::RTF, {20, top, 190, top + 12}, R"("Text": )" + Quoted(rtf.source)));
            top += 16;
        }
        return ReportJson({PageJson(objects)}, job);
    }

    /// The text of a document's body, text boxes included, with its tabs and line breaks.
    std::string DocxText(const std::string& file) const
    {
        return Python(R"(
import sys, zipfile
from lxml import etree
root = etree.fromstring(zipfile.ZipFile(sys.argv[1]).read('word/document.xml'))
spelled = {'t': lambda node: node.text or '', 'tab': lambda node: '\t', 'br': lambda node: '\n'}
print(''.join(spelled[etree.QName(node).localname](node) if etree.QName(node).localname in spelled else '\n'
              for node in root.iter('{*}t', '{*}tab', '{*}br', '{*}p')))
)",
                      {file});
    }

    /// The text of the body as a browser's parser finds it.
    std::string HtmlText(const std::string& file) const
    {
        return Python(R"(
import sys, lxml.html
page = lxml.html.document_fromstring(open(sys.argv[1], 'rb').read(), parser=lxml.html.HTMLParser(encoding='utf-8'))
print(page.body.text_content())
)",
                      {file});
    }
};

TEST_F(RtfTexts, ReadTheSameInEveryKind)
{
    const std::string report = Report();
    const std::pair<std::string, std::string> kinds[] = {
        {"HTML", "r.htm"}, {"XHTML", "r.xhtml.htm"}, {"DOCX", "r.docx"}, {"RTF", "r.rtf"}};
    for (const auto& [format, file] : kinds)
    {
        SCOPED_TRACE(format);
        UseFormat(format);
        ASSERT_THAT(Export(report, file), Succeeds());
        const std::string path = Path("out/" + file);
        const std::string text = Squeezed(format == "DOCX"  ? DocxText(path)
                                          : format == "RTF" ? DocxText(RewriteWithLibreOffice(path))
                                                            : HtmlText(path));
        for (const CRtfCase& rtf : kCases)
            EXPECT_THAT(text, HasSubstr(rtf.text)) << rtf.source;
    }
}

// A document in a code page of two-byte characters reads bytes of a Western text as its own, unless the merge
// writes them as the characters they are.
TEST_F(RtfTexts, MergeIntoADocumentOfAnotherCodePage)
{
    UseFormat("RTF");
    const std::string source = R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0\fswiss Ar)"
                               "\x01"
                               R"(ial;}}\f0 R\'f6sel \uc2\u12478\'83\'5d.})";
    const std::string object = ObjectJson(ObjectType::RTF, {20, 20, 190, 32}, R"("Text": )" + Quoted(source));
    ASSERT_THAT(Export(ReportJson({PageJson({object})}, R"("Engine": {"CodePage": 932})"), "r.rtf"), Succeeds());
    EXPECT_THAT(Read("out/r.rtf"), Not(HasSubstr("\x01")));
    EXPECT_THAT(Squeezed(DocxText(RewriteWithLibreOffice(Path("out/r.rtf")))), HasSubstr("Rösel ゾ."));
}
} // namespace

namespace
{
std::string Hex(const std::string& bytes)
{
    std::string hex;
    for (const char byte : bytes)
        hex += ToUtf8(Format(u"%02x", static_cast<unsigned char>(byte)));
    return hex;
}

// Word writes a picture in a text twice: for readers of shapes and, in a group that they skip, for older ones.
TEST_F(RtfTexts, BringTheirPicturesIntoADocument)
{
    UseFormat("DOCX");
    const std::string logo = Read(SourcePath("samples/logo.png"));
    const std::string source = R"({\rtf1\ansi A{\*\shppict{\pict\pngblip\picw10\pich10\picwgoal1440\pichgoal720 )" +
                               Hex(logo) + R"(}}{\nonshppict{\pict\wmetafile8 0100}}B})";
    const std::string object = ObjectJson(ObjectType::RTF, {20, 20, 190, 60}, R"("Text": )" + Quoted(source));
    ASSERT_THAT(Export(ReportJson({PageJson({object})}), "r.docx"), Succeeds());
    const std::string kPictures = R"(
import sys, zipfile
from lxml import etree
package = zipfile.ZipFile(sys.argv[1])
document = etree.fromstring(package.read('word/document.xml'))
for extent in document.iter('{*}inline'):
    size = extent.find('{*}extent')
    print(size.get('cx'), size.get('cy'))
for name in sorted(n for n in package.namelist() if n.startswith('word/media/')):
    print(name.rsplit('.', 1)[1], package.read(name) == open(sys.argv[2], 'rb').read())
)";
    EXPECT_EQ(Python(kPictures, {Path("out/r.docx"), SourcePath("samples/logo.png")}), "914400 457200\npng True\n");
    EXPECT_EQ(Squeezed(DocxText(Path("out/r.docx"))), "AB ");
    // LibreOffice finds the picture in the text box, and writes it again.
    EXPECT_THAT(Python(kPictures, {RewriteWithLibreOffice(Path("out/r.docx")), SourcePath("samples/logo.png")}),
                HasSubstr("png"));

    // A drawing that the text holds as an enhanced metafile (as a chart pasted into it) stays one.
    UseFormat("PICTURE_EMF");
    ASSERT_THAT(Export(ReportJson({PageJson({TextJson("Drawn", {20, 20, 60, 30})})}), "drawing.emf"), Succeeds());
    const std::string drawing = Read(Path("out/drawing.emf"));
    UseFormat("DOCX");
    const std::string withDrawing = R"({\rtf1\ansi C{\pict\emfblip\picwgoal1440\pichgoal720 )" + Hex(drawing) + "}D}";
    ASSERT_THAT(Export(ReportJson({PageJson(
                           {ObjectJson(ObjectType::RTF, {20, 20, 190, 60}, R"("Text": )" + Quoted(withDrawing))})}),
                       "r.docx"),
                Succeeds());
    EXPECT_EQ(Python(kPictures, {Path("out/r.docx"), Path("out/drawing.emf")}), "914400 457200\nemf True\n");
    EXPECT_EQ(Squeezed(DocxText(Path("out/r.docx"))), "CD ");
    EXPECT_THAT(Python(kPictures, {RewriteWithLibreOffice(Path("out/r.docx")), Path("out/drawing.emf")}),
                HasSubstr("914400 457200"));
}
} // namespace
