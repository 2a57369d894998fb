/*
 * Exports small reports, built as JSON or taken from a sample, as XHTML, HTML and MHTML, and
 * checks the files that land in the sandbox's "out" folder. Markup that must be exact is searched
 * for in the raw text; what a reader would see is taken from Python's HTML and mail parsers. The
 * helpers that read a page need a finished export, which is why the exports before them are
 * asserted and not merely expected. Several tests export more than once in one sandbox, so names,
 * ids and files of an earlier run can meet a later one.
 */
#include "api/report_objects.h"
#include "platform/file_dialog.h"
#include "tests/support/export_test.h"

#include <sstream>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
/// Report data that must never turn into markup, script or a rule.
const std::string kAwkward = "<b>\"x\" & 'y'</b> %s cl1 CSS_PLACEHOLDER %%TOTALPAGES%% \xF0\x9F\x98\x80";

// The format name is a constructor argument so that a derived fixture can run the same set-up for
// another format. Its default lets googletest create this fixture without arguments.
class XHTMLExport : public CExportTest
{
protected:
    explicit XHTMLExport(const std::string& format = "XHTML") : CExportTest(format)
    {
        // copy_file throws when the target exists, so the sandbox must not hold a logo.png yet.
        std::filesystem::copy_file(SourcePath("samples/logo.png"), Path("logo.png"));
    }

    /// The page's text as a reader sees it, and whether the file is well-formed with the entities of its DTD.
    std::string TextOf(const std::string& file)
    {
        // The DTD is loaded because named entities are undefined without it, and --nonet means it
        // has to be found on this machine. xmllint reports problems on its error stream, so an
        // empty stream is the pass mark. A failure here does not stop the text from being read.
        EXPECT_EQ(RunCommand({"xmllint", "--noout", "--nonet", "--loaddtd", "out/" + file}).err, "");
        // The parser turns character references back into characters, so escaped report text
        // compares equal to its source. A counter drops whatever stands inside style, script and
        // title. The remaining pieces are trimmed and joined with "|", and print ends them with a
        // line feed: two cells "a" and "b" give "a|b\n".
        return Python(R"(
import html.parser, sys
class Text(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts, self.skip = [], 0
    def handle_starttag(self, tag, attributes):
        self.skip += tag in ('style', 'script', 'title')
    def handle_endtag(self, tag):
        self.skip -= tag in ('style', 'script', 'title')
    def handle_data(self, data):
        if not self.skip and data.strip():
            self.parts.append(data.strip())
parser = Text()
parser.feed(open(sys.argv[1], encoding='utf-8').read())
print('|'.join(parser.parts))
)",
                      {Path("out/" + file)});
    }

    /// What a browser makes of a page file and its style sheet: the size of the page's box, as the last rule for it
    /// says, in millimetres.
    std::string PageBoxOf(const std::string& page, const std::string& sheet) const
    {
        // The id comes from the first element with the scroll area's class. The rules are then
        // read in file order, and each match overwrites the size found before, as the cascade does
        // for equal selectors. Selectors are compared whole, so "#page1" does not pick up a rule
        // for "#page10".
        return Python(R"(
import re, sys, lxml.html
page = lxml.html.parse(sys.argv[1]).getroot()
box = page.find_class('vrnkScrollableArea')[0].get('id')
size = {}
for selectors, block in re.findall(r'([^{}]+)\{([^{}]*)\}', open(sys.argv[2], encoding='utf-8').read()):
    if '#' + box in selectors.split(','):
        size.update(re.findall(r'(width|height):([0-9.]+)mm', block))
print(size['width'], 'x', size['height'])
)",
                      {Path("out/" + page), Path("out/" + sheet)});
    }
};

TEST_F(XHTMLExport, KeepsAwkwardReportTextAsText)
{
    const std::string report =
        ReportJson({PageJson({TextJson(kAwkward), TableJson({{LineType::Body, {kAwkward, "cl1"}}}, 60)})});
    // The same text also goes into the title. TextOf leaves titles out, but xmllint still checks
    // that the title's markup is well-formed.
    ASSERT_THAT(Export(report, "r.htm", {{"XHTML.Title", kAwkward}}), Succeeds());
    // Three pieces are expected: the text object and the two table cells. The second cell is just
    // "cl1", a string that also serves as a class name in these pages.
    EXPECT_EQ(TextOf("r.htm"), kAwkward + "|" + kAwkward + "|cl1\n");
    // The page count has to reach the script even though the report's own "%%TOTALPAGES%%" stays
    // as it was written.
    EXPECT_THAT(Read("out/r.htm"), HasSubstr("var totalpages = 1;"));
}

TEST_F(XHTMLExport, CutsTheLinkOffAnIdentifierAndKeepsTheNameAsItIs)
{
    // The identifier has blanks on both sides of the name. Those before "/LINK:" go with the link,
    // while the two leading ones belong to the name and stay in the title.
    const std::string rectangle = ObjectJson(ObjectType::Rectangle, {20, 20, 60, 40}, R"("bFill": true)",
                                             R"("Identifier": "  box  /LINK:https://example.com/a")");
    ASSERT_THAT(Export(ReportJson({PageJson({rectangle})}), "r.htm"), Succeeds());
    EXPECT_THAT(Read("out/r.htm"), HasSubstr("title=\"  box\"></div>"));
}

TEST_F(XHTMLExport, LinksAnObjectWhoseAddressIsAWebAddressWhole)
{
    const std::pair<std::string, std::string> cases[] = {
        {"https://en.wikipedia.org/wiki/Python_(programming_language)",
         "https://en.wikipedia.org/wiki/Python_(programming_language)"},
        {"www.example.org/x_(y)", "http://www.example.org/x_(y)"},
        {"example.org/tea/green.html", "http://example.org/tea/green.html"},
        {"https://example.org/find?tea=green&size=2#top", "https://example.org/find?tea=green&size=2#top"},
        {"mailto:orders@example.org", "mailto:orders@example.org"},
        {"(www.example.org)", "none"},
        {"https://example.org/a b", "none"},
        {"Green tea", "none"},
    };
    std::vector<std::string> objects;
    double top = 20;
    for (const auto& [address, target] : cases)
    {
        // The address doubles as the identifier, which the page writes as the box's title. That
        // lets the script below say which link belongs to which case. The boxes are 5 high and
        // start 10 apart, so they do not overlap.
        objects.push_back(
            ObjectJson(ObjectType::Rectangle, {20, top, 60, top + 5},
                       R"("bFill": true, "Standard Properties": {"Link": {"URL": )" + Quoted(address) + "}}",
                       R"("Identifier": )" + Quoted(address)));
        top += 10;
    }
    ASSERT_THAT(Export(ReportJson({PageJson(objects)}), "r.htm"), Succeeds());
    // A linked box sits directly inside an anchor, so the parent's tag tells whether there is a
    // link. Boxes are printed in document order, which has to be the order of the cases.
    const std::string links = Python(R"(
import sys, lxml.html
for box in lxml.html.parse(sys.argv[1]).getroot().iter('div'):
    if box.get('title'):
        parent = box.getparent()
        print(box.get('title'), parent.get('href') if parent.tag == 'a' else 'none')
)",
                                     {Path("out/r.htm")});
    std::string expected;
    for (const auto& [address, target] : cases)
        expected += address + " " + target + "\n";
    EXPECT_EQ(links, expected);
}

// A marked link leads where its address says, over HTTP where the address does not start with its own scheme, and
// never to a script that a report's text names.
TEST_F(XHTMLExport, LeadsEachMarkedLinkWhereItsAddressSays)
{
    const std::pair<std::string, std::string> cases[] = {
        {"www.example.org/go?to=https://example.com", "http://www.example.org/go?to=https://example.com"},
        {"FILE:///tmp/price%20list.pdf", "FILE:///tmp/price%20list.pdf"},
        {"Mailto:orders@example.org", "Mailto:orders@example.org"},
        {"example.org/?mail=mailto:a@example.org", "http://example.org/?mail=mailto:a@example.org"},
        {"javascript:alert(1)", "http://javascript:alert(1)"},
        {"JavaScript://%0Aalert(1)", "http://JavaScript://%0Aalert(1)"},
    };
    std::vector<std::string> texts;
    double top = 20;
    for (const auto& [address, target] : cases)
    {
        texts.push_back(TextJson("Go <!--begin:hyperlink=\"" + address + "\"-->there<!--end:hyperlink--> now.",
                                 {20, top, 190, top + 8}));
        top += 10;
    }
    std::string expected;
    for (const auto& [address, target] : cases)
        expected += target + "\n";
    // Both formats have to give the same targets. The second pass writes r.htm again, so the page
    // is read inside the loop, before the next export replaces it.
    for (const char* format : {"XHTML", "HTML"})
    {
        SCOPED_TRACE(format);
        UseFormat(format);
        ASSERT_THAT(Export(ReportJson({PageJson(texts)}), "r.htm"), Succeeds());
        EXPECT_EQ(Python(R"(
import sys, lxml.html
for link in lxml.html.parse(sys.argv[1]).getroot().iter('a'):
    if link.text_content() == 'there':
        print(link.get('href'))
)",
                         {Path("out/r.htm")}),
                  expected);
    }
}

TEST_F(XHTMLExport, FinishesALargeDocumentAsASmallOne)
{
    // Large enough to be written while it grows, and finished by a pass over the file.
    const std::string large(5'000'000, 'a');
    ASSERT_THAT(Export(ReportJson({PageJson({TextJson(kAwkward), TextJson(large, {20, 40, 100, 50})})}), "r.htm"),
                Succeeds());
    // The awkward text stands before the long one, so its placeholder look-alikes also have to
    // come through the pass over the file unchanged.
    EXPECT_EQ(TextOf("r.htm"), kAwkward + "|" + large + "\n");
    const std::string page = Read("out/r.htm");
    // The page count and the rules of the second text must both have reached the finished page,
    // and no working file may be left next to it.
    EXPECT_THAT(page, HasSubstr("var totalpages = 1;"));
    EXPECT_THAT(page, HasSubstr("#txt2{position:absolute;"));
    EXPECT_THAT(List("out"), Not(testing::Contains("r.htm.temp")));
}

TEST_F(XHTMLExport, SharesTheRulesOfEqualParagraphsAndLeavesTheLastPageUnbroken)
{
    // The third paragraph is on a second page, so the test also shows that a class is shared
    // across pages.
    const std::string report =
        ReportJson({PageJson({TextJson("one", {20, 20, 100, 30}), TextJson("two", {20, 40, 100, 50})}),
                    PageJson({TextJson("three")})});
    ASSERT_THAT(Export(report, "r.htm"), Succeeds());
    const std::string page = Read("out/r.htm");
    // Three paragraphs of one look carry the class of the first.
    EXPECT_THAT(page, HasSubstr("<p class=\"cl1\">one</p>"));
    EXPECT_THAT(page, HasSubstr("<p class=\"cl1\">two</p>"));
    EXPECT_THAT(page, HasSubstr("<p class=\"cl1\">three</p>"));
    EXPECT_THAT(page, Not(HasSubstr(".cl2{")));
    // The pages are A4 upright. The first forces a break after itself; the same on the last page
    // would make a printer add an empty sheet.
    EXPECT_THAT(page, HasSubstr("#page1{position:relative;height:297.0mm;width:210.0mm;page-break-after:always;"));
    EXPECT_THAT(page, HasSubstr("#page2{position:relative;height:297.0mm;width:210.0mm;page-break-inside:avoid;"));
    EXPECT_THAT(page, HasSubstr("<hr id=\"hr1\" style=\"z-index:"));
}

TEST_F(XHTMLExport, GivesEveryTableCellItsHeight)
{
    // Without it a row shrinks to its line of text.
    const std::string report =
        ReportJson({PageJson({TableJson({{LineType::Header, {"a", "b"}}, {LineType::Body, {"c", "d"}}})})});
    ASSERT_THAT(Export(report, "r.htm"), Succeeds());
    const std::string page = Read("out/r.htm");
    EXPECT_THAT(page, HasSubstr("box-sizing: border-box;vertical-align:top;height:6.0mm;width:30.0mm;"));
    // The check above is met by a single cell with a height. This one covers the rest: a rule
    // without a height would go straight from the vertical alignment to the width.
    EXPECT_THAT(page, Not(testing::ContainsRegex("box-sizing: border-box;vertical-align:[a-z]+;width:")));
}

TEST_F(XHTMLExport, ParagraphsSetOneBelowTheOtherKeepTheirHeights)
{
    // Each rectangle begins where the one above ends, at 60 and at 66, and each is 6 mm high. That
    // is the min-height expected below.
    const std::string stacked = ParagraphsJson(
        {20, 54, 100, 72}, {{"one", {20, 54, 100, 60}}, {"two", {20, 60, 100, 66}}, {"three", {20, 66, 100, 72}}});
    // Paragraphs that share a rectangle follow one another as lines do.
    const std::string shared =
        ParagraphsJson({20, 80, 100, 90}, {{"four", {20, 80, 100, 90}}, {"five", {20, 80, 100, 90}}});
    ASSERT_THAT(Export(ReportJson({PageJson({stacked, shared})}), "r.htm"), Succeeds());
    const std::string page = Read("out/r.htm");
    const std::string kept = "line-height:10.00pt;min-height:6.0mm;";
    EXPECT_THAT(page, HasSubstr(kept));
    // The last paragraph has nothing below it to hold in place, so it keeps no height and needs a
    // class of its own. That class is cl3 and not cl2: the number of the second paragraph is
    // passed over, although it shares the first one's class.
    EXPECT_THAT(page, HasSubstr("<p class=\"cl1\">one</p><p class=\"cl1\">two</p><p class=\"cl3\">three</p>"));
    // The first two share one rule with the kept height; nothing else keeps one.
    EXPECT_EQ(page.find(kept), page.rfind(kept));
}

TEST_F(XHTMLExport, WritesAFileForEachPageWithItsToolbarFiles)
{
    // "%d" in the file name stands for the page number, so three pages give p1.htm to p3.htm.
    const CExportOutcome outcome = Export(NumberedPagesReport(3), "p%d.htm", {{"Export.AllInOneFile", "0"}});
    ASSERT_THAT(outcome, Succeeds());
    const Strings names = NamesOf(outcome);
    Strings pages;
    // The outcome lists the toolbar's files along with the pages, so the pages are picked out by
    // their ending, in the order listed.
    std::ranges::copy_if(names, std::back_inserter(pages),
                         [](const std::string& name) { return name.ends_with(".htm"); });
    EXPECT_THAT(pages, ElementsAre("p1.htm", "p2.htm", "p3.htm"));
    // The toolbar's files are listed once, though every page asks for them.
    EXPECT_EQ(std::ranges::count(names, "codebase/toolbar.js"), 1);
    for (const std::string& name : names)
        EXPECT_TRUE(std::filesystem::is_regular_file(Path("out/" + name))) << name;
    EXPECT_EQ(TextOf("p2.htm"), "Page 2\n");

    // Without "%d" the first page keeps the name, the others are numbered.
    EXPECT_THAT(
        NamesOf(Export(NumberedPagesReport(2), "q.htm", {{"Export.AllInOneFile", "0"}, {"XHTML.ToolbarType", "0"}})),
        ElementsAre("q.htm", "00000002.htm"));
}

TEST_F(XHTMLExport, PutsTheRulesIntoAStyleSheetOfTheirOwn)
{
    const CExportOutcome outcome =
        Export(NumberedPagesReport(2), "s%d.htm",
               {{"Export.AllInOneFile", "0"}, {"XHTML.UseSeparateCSS", "1"}, {"XHTML.ToolbarType", "0"}});
    ASSERT_THAT(outcome, Succeeds());
    // The sheet takes the page's name without the number and is listed after the first page. The
    // second page refers to the same sheet and does not list it again.
    EXPECT_THAT(NamesOf(outcome), ElementsAre("s1.htm", "s.css", "s2.htm"));
    EXPECT_THAT(Read("out/s2.htm"), HasSubstr("<link rel=\"stylesheet\" type=\"text/css\" href=\"s.css\" />"));
    // Each page added its rules, after those that the head's style section would hold.
    const std::string sheet = Read("out/s.css");
    EXPECT_THAT(sheet, testing::StartsWith("table{border-collapse:collapse;}"));
    EXPECT_THAT(sheet, HasSubstr(".rotation90Degree{transform:"));
    EXPECT_THAT(sheet, HasSubstr("#page1{"));
    EXPECT_THAT(sheet, HasSubstr("#txt2{"));

    // A dot in the folder's name is no extension: the sheet stays beside its page.
    std::filesystem::create_directories(Path("out/v1.2"));
    // The page's name has no extension, so ".css" is added to the whole of it. Cutting at the last
    // dot of the path would give "v1.css" in the folder above.
    EXPECT_THAT(NamesOf(Export(NumberedPagesReport(1), "v1.2/report",
                               {{"XHTML.UseSeparateCSS", "1"}, {"XHTML.ToolbarType", "0"}})),
                ElementsAre("v1.2/report", "v1.2/report.css"));
    // The link is relative to the page, so it names the sheet without the folder.
    EXPECT_THAT(Read("out/v1.2/report"), HasSubstr("href=\"report.css\""));
}

TEST_F(XHTMLExport, KeepsEachPageItsOwnSizeInASharedStyleSheet)
{
    // The second argument of PageJson turns the page on its side.
    const std::string report = ReportJson({PageJson({TextJson("portrait")}), PageJson({TextJson("landscape")}, true)});
    ASSERT_THAT(Export(report, "s%d.htm",
                       {{"Export.AllInOneFile", "0"}, {"XHTML.UseSeparateCSS", "1"}, {"XHTML.ToolbarType", "0"}}),
                Succeeds());
    // Both pages put their rules into one sheet, where the last rule for an id wins. If the two
    // boxes had the same id, s1.htm would come out as 297.0 x 210.0 too.
    EXPECT_EQ(PageBoxOf("s1.htm", "s.css"), "210.0 x 297.0\n");
    EXPECT_EQ(PageBoxOf("s2.htm", "s.css"), "297.0 x 210.0\n");
}

TEST_F(XHTMLExport, WritesTheStyleSheetAfreshOnEveryExport)
{
    const Options separate{{"XHTML.UseSeparateCSS", "1"}, {"XHTML.ToolbarType", "0"}};
    // The fill is there to leave a mark in the first sheet. The colour number has red in its
    // lowest byte, so 255 becomes #ff0000.
    const std::string filled = ReportJson({PageJson({ObjectJson(ObjectType::Rectangle, {20, 20, 60, 40},
                                                                R"("bFill": true, "bFrame": false, "ColorBG": 255)")}),
                                           PageJson({TextJson("two")})});
    const std::string plain = ReportJson({PageJson({TextJson("one")}), PageJson({TextJson("two")})});
    ASSERT_THAT(Export(filled, "r.htm", separate), Succeeds());
    EXPECT_THAT(Read("out/r.css"), HasSubstr("background-color:#ff0000;"));

    // The same file name is used again, so any rule carried over from the first sheet would show
    // up as the red fill.
    ASSERT_THAT(Export(plain, "r.htm", separate), Succeeds());
    const std::string once = Read("out/r.css");
    EXPECT_THAT(once, Not(HasSubstr("#ff0000")));
    // Ids count on from one export to the next; the sheet holds each page's rules once.
    ASSERT_THAT(Export(plain, "r.htm", separate), Succeeds());
    const std::string twice = Read("out/r.css");
    // Sizes are compared and not contents, since the ids in the two sheets can differ. A sheet
    // that was added to would be longer.
    EXPECT_EQ(twice.size(), once.size());
    EXPECT_EQ(twice.find("#page1{"), twice.rfind("#page1{"));
}

TEST_F(XHTMLExport, AsksForObjectsAsItsOptionsSay)
{
    // Each row gives the options, the kind of object asked about, the extension's name and the
    // expected answer. Inside a table cell "Verbosity.Table.Cell" decides: 0 refuses a text and 2
    // makes a barcode a JPEG picture. RvHTMLObject is taken as an object in both places. Where a
    // picture may be transparent the answer adds that flag, and "XHTML.ChartAlphaSupport" set to 0
    // removes it for charts.
    const CDeliveryCase cases[] = {
        {{}, ObjectType::Text, u"", Delivery::AsText},
        {{{"Verbosity.Text", "2"}}, ObjectType::Text, u"", Delivery::PNG},
        {{}, ObjectType::Rectangle, u"", Delivery::AsObject | Delivery::JPEG},
        {{{"Feature.JPEG.Encode", "False"}}, ObjectType::Drawing, u"", Delivery::PNG | Delivery::Transparent},
        {{}, ObjectType::Table, u"", 0x500},
        {{}, ObjectType::Extension, u"RVChart", Delivery::PNG | Delivery::Transparent},
        {{{"XHTML.ChartAlphaSupport", "0"}}, ObjectType::Extension, u"RVChart", Delivery::PNG},
        {{}, ObjectType::Extension, u"RvHTMLObject", Delivery::AsObject},
        {{{"Verbosity.Table.Cell", "2"}}, Request::InCell | ObjectType::Extension, u"RvHTMLObject", Delivery::AsObject},
        {{{"Verbosity.Table.Cell", "2"}}, Request::InCell | ObjectType::Barcode, u"", Delivery::JPEG},
        {{{"Verbosity.Table.Cell", "0"}}, Request::InCell | ObjectType::Text, u"", Delivery::None},
        {{}, ObjectType::Page, u"", Delivery::None},
    };
    ExpectDeliveryCodes("XHTML", "r.htm", cases);
}

// The pages of an archive chosen in the dialog are made where no file of the user's can be in their way, yet the
// export folder that the engine gave is still the export folder afterwards.
TEST_F(XHTMLExport, KeepsTheExportFolderWhenTheArchiveIsChosenInTheDialog)
{
    std::filesystem::create_directories(Path("archives"));
    // The answers have to be in place before the export starts, because the dialog opens and
    // closes within that call. The handler fills in the folder and the name before it sends IDOK,
    // which ends the dialog.
    m_user.Expect(
        [this](CDialog& dialog)
        {
            EXPECT_TRUE(dialog.Dispatch({CFileDialog::kFolderField, 0, FromUtf8(Path("archives"))}));
            EXPECT_TRUE(dialog.Dispatch({CFileDialog::kFileNameField, 0, u"packed.zip"}));
            EXPECT_TRUE(dialog.Dispatch({IDOK}));
        });
    ASSERT_THAT(ExportSample("r.htm", {{"Export.Quiet", "0"}}), Succeeds());
    // The archive went to another folder, yet the path option still names "out", and no page or
    // picture was left in there.
    EXPECT_EQ(Get("Export.Path"), Path("out") + "/");
    EXPECT_THAT(List("out"), ElementsAre());
    EXPECT_THAT(List("archives"), ElementsAre("packed.zip"));
}

// Runs the same set-up and helpers for the container format; just the format name differs.
class MHTMLExport : public XHTMLExport
{
protected:
    MHTMLExport() : XHTMLExport("MHTML") {}
};

TEST_F(MHTMLExport, PacksTheDocumentAndItsPicturesIntoOneFile)
{
    const CExportOutcome outcome = ExportSample("r.mht", {{"Export.AllInOneFile", "0"}, {"XHTML.UseSeparateCSS", "1"}});
    ASSERT_THAT(outcome, Succeeds());
    // Both options ask for more files, a page each and a style sheet, but the container stays the
    // sole result. The script below then compares the pictures that the page names with those the
    // container holds. The first part has to be the page, and "cid:" is cut off the locations so
    // that the names match.
    EXPECT_THAT(NamesOf(outcome), ElementsAre("r.mht"));
    EXPECT_THAT(List("out"), ElementsAre("r.mht"));
    // A mail reader finds the page, its style inside, and every picture it names.
    EXPECT_EQ(Python(R"(
import email, re, sys
message = email.message_from_binary_file(open(sys.argv[1], 'rb'))
parts = [part for part in message.walk() if not part.is_multipart()]
page = parts[0].get_payload(decode=True).decode('utf-8')
named = set(re.findall(r'cid:([0-9a-z.]+)', page))
held = set(part['Content-Location'][4:] for part in parts[1:])
print(named == held, len(held) > 3, '<style type="text/css">' in page, 'CSS_PLACEHOLDER' in page)
)",
                     {Path("out/r.mht")}),
              "True True True False\n");
}

TEST_F(MHTMLExport, LeavesAnEarlierContainerAsItWasWhenTheNewOneCannotBeWritten)
{
    // The first container is both the file to be preserved and the measure for the size limit.
    ASSERT_THAT(ExportSample("r.mht"), Succeeds());
    const std::string earlier = Read("out/r.mht");
    CExportOutcome outcome;
    {
        // Room for the page and its pictures, but not for the container that holds them all.
        const CFileSizeLimit fullDisk(earlier.size() / 2);
        // The limit lasts until the end of this block, which is why the outcome is declared
        // outside it.
        outcome = ExportSample("r.mht");
    }
    EXPECT_THAT(outcome, FailsWith(ExportError::StepFailed));
    // The message has to name the container. If a picture were already too large for the limit,
    // the export would fail on another file and this test would prove nothing about the container.
    EXPECT_THAT(ToUtf8(outcome.errorText), HasSubstr("File too large: " + Path("out/r.mht")));
    // Comparing inside EXPECT_TRUE keeps the container's bytes out of the failure message.
    EXPECT_TRUE(Read("out/r.mht") == earlier) << "the earlier container was cut down";
    EXPECT_THAT(List("out"), Not(testing::Contains(testing::StartsWith("."))));
}

// The pictures are made for the container alone: a user's files of their names beside it stay as they are.
TEST_F(MHTMLExport, LeavesTheFilesBesideItAsTheyAre)
{
    // Gives one line for each picture, with its name and its decoded size, and skips the first
    // part, which is the page.
    const auto picturesIn = [this](const std::string& file)
    {
        return Python(R"(
import email, sys
message = email.message_from_binary_file(open(sys.argv[1], 'rb'))
for part in [part for part in message.walk() if not part.is_multipart()][1:]:
    print(part['Content-Location'][4:], len(part.get_payload(decode=True)))
)",
                      {Path(file)});
    };
    // This first export serves to learn the picture names, so that files of exactly those names
    // can be put in the way of the second.
    ASSERT_THAT(ExportSample("first/r.mht"), Succeeds());
    const std::string pictures = picturesIn("out/first/r.mht");
    Strings planted;
    std::istringstream lines(pictures);
    for (std::string line; std::getline(lines, line);)
        planted.push_back(line.substr(0, line.find(' ')));
    // With no names, the loops below would pass without checking a single file.
    ASSERT_GT(planted.size(), 3U);
    // The folder has to go, since the listing of "out" is later compared as a whole.
    std::filesystem::remove_all(Path("out/first"));
    for (const std::string& name : planted)
        Write("out/" + name, "mine");

    UseFormat("MHTML");
    ASSERT_THAT(ExportSample("r.mht"), Succeeds());
    Strings beside = planted;
    beside.push_back("r.mht");
    std::ranges::sort(beside);
    EXPECT_EQ(List("out"), beside);
    for (const std::string& name : planted)
        EXPECT_EQ(Read("out/" + name), "mine") << name;
    // Equal lists show that the second export did use the names of the planted files, so the two
    // really could have collided. The sizes show that its pictures are not the four-byte files
    // planted here.
    EXPECT_EQ(picturesIn("out/r.mht"), pictures);
    // The pictures have to exist somewhere until they are packed; nothing of that may stay in the
    // temporary folder.
    EXPECT_THAT(List("tmp"), testing::IsEmpty());
}
} // namespace
