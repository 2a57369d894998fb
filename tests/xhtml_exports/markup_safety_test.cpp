// What the whole HTML family owes a reader, whatever the report holds and however the options are set: names and
// tooltips stay inside their attributes, every character of a text arrives as valid UTF-8, and every main file is
// well-formed.
#include "api/report_objects.h"
#include "tests/support/export_test.h"

namespace
{
/// A name that would close its attribute and add a handler if it were pasted in as it stands.
const std::string kHostileName = R"-(Logo" onload="alert(1)" x=")-";

/// Python that reads the page named by its first argument into `data`: an MHTML file's HTML part.
const std::string kReadPage = R"(
import email, sys, lxml.html
path = sys.argv[1]
data = open(path, 'rb').read()
if path.endswith('.mht'):
    message = email.message_from_bytes(data)
    data = [part for part in message.walk() if not part.is_multipart()][0].get_payload(decode=True)
)";

/// The family's exporters with the name of their main file.
const std::pair<std::string, std::string> kFamily[] = {
    {"HTML", "r.htm"}, {"XHTML", "r.htm"}, {"MHTML", "r.mht"}, {"HTML5", "r.htm"}, {"HTML5", "r1.htm"}};

class MarkupSafety : public CExportTest
{
protected:
    MarkupSafety()
    {
        for (const std::string picture : {"logo.png", "barcode.png", "chart.png", "gauge.png"})
            std::filesystem::copy_file(SourcePath("samples/" + picture), Path(picture));
    }

    /// The page as lxml's HTML parser reads it (the HTML part of an MHTML file): every handler attribute but the
    /// toolbar's, and the alternative texts and titles of pictures and boxes.
    std::string AttributesOf(const std::string& file) const
    {
        return Python(kReadPage + R"(
page = lxml.html.document_fromstring(data)
for element in page.iter():
    for name, value in element.attrib.items():
        if name.startswith('on') and value != 'doOnLoad();':
            print('live', element.tag, name)
    if element.tag == 'img':
        print('alt', repr(element.get('alt')))
    elif element.get('title'):
        print('title', repr(element.get('title')))
)",
                      {Path("out/" + file)});
    }

    /// The path of a page of "out", or of the XHTML part of an MHTML file, taken out of it.
    std::string PagePathOf(const std::string& file) const
    {
        std::string path = Path("out/" + file);
        if (!file.ends_with(".mht"))
            return path;
        return Python(R"(
import email, sys
message = email.message_from_binary_file(open(sys.argv[1], 'rb'))
open(sys.argv[2], 'wb').write([part for part in message.walk() if not part.is_multipart()][0].get_payload(decode=True))
print(sys.argv[2], end='')
)",
                      {path, Path("mhtml-part.htm")});
    }

    /// xmllint's complaints about the file, or nothing.
    std::string WellFormednessOf(const std::string& file) const
    {
        return RunCommand({"xmllint", "--noout", "--nonet", "--loaddtd", PagePathOf(file)}).err;
    }

    /// The same for an HTML5 page file, which the viewer puts into its own page: read as the body of a document.
    std::string FragmentWellFormednessOf(const std::string& file) const
    {
        const std::string path =
            Write("fragment.xhtml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                                    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
                                    "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head><body>" +
                                        Read("out/" + file) + "</body></html>");
        return RunCommand({"xmllint", "--noout", "--nonet", "--loaddtd", path}).err;
    }

    /// Where the marker of a hostile option value stands once a reader took the page in: the elements whose text and
    /// the attributes whose value hold it. The page is read as HTML ("html"), as XML ("xml") or, for an HTML5 page
    /// file, as XML in the body of a document ("fragment").
    std::string PlacesOf(const std::string& path, const std::string& reading) const
    {
        return Python(R"(
import sys, lxml.html, lxml.etree
path, reading = sys.argv[1], sys.argv[2]
data = open(path, 'rb').read()
if reading == 'fragment':
    data = (b'<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Strict//EN" '
            b'"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd">'
            b'<html xmlns="http://www.w3.org/1999/xhtml"><head><title>t</title></head><body>' + data +
            b'</body></html>')
if reading == 'html':
    page = lxml.html.document_fromstring(data, parser=lxml.html.HTMLParser(encoding='utf-8'))
else:
    page = lxml.etree.fromstring(data, lxml.etree.XMLParser(load_dtd=True, no_network=True, resolve_entities=True))
places = set()
for element in page.iter():
    if not isinstance(element.tag, str):
        continue
    name = lxml.etree.QName(element).localname
    if 'INJECTED' in (element.text or ''):
        places.add(name)
    places.update(name + '@' + key for key, value in element.attrib.items() if 'INJECTED' in value)
print(' '.join(sorted(places)), end='')
    )",
                      {path, reading});
    }

    /// The colour of a pixel of the page as headless Chromium shows it in a window of 400 x 300.
    std::string PixelOf(const std::string& file, int x, int y) const
    {
        const std::string picture = Path("screenshot.png");
        std::filesystem::remove(picture);
        const std::string address =
            Python("import pathlib, sys\nprint(pathlib.Path(sys.argv[1]).as_uri(), end='')", {Path("out/" + file)});
        OutputOf(HeadlessChromium({"--window-size=400,300", "--screenshot=" + picture, address}));
        return Python("import sys\nfrom PIL import Image\n"
                      "print(Image.open(sys.argv[1]).convert('RGB').getpixel((int(sys.argv[2]), int(sys.argv[3]))), "
                      "end='')",
                      {picture, std::to_string(x), std::to_string(y)});
    }
};

TEST_F(MarkupSafety, KeepsNamesAndTooltipsInsideTheirAttributes)
{
    constexpr CBox kLogo{20, 15, 44, 39}, kSecond{50, 15, 74, 39}, kBox{80, 15, 100, 39};
    const std::string picture = R"("Engine": {"Picture": "logo.png"}, "Identifier": )";
    const std::string report = ReportJson({PageJson({
        ObjectJson(ObjectType::Drawing, kLogo, {}, picture + Quoted(kHostileName)),
        ObjectJson(ObjectType::Drawing, kSecond, R"("Tooltip": "line one\u00b6line\ttwo")",
                   picture + Quoted(R"(Logo "Main")")),
        ObjectJson(ObjectType::Rectangle, kBox, R"("bFill": true, "bFrame": true, "Tooltip": "a \"b\" & <c>\u00b6d")",
                   R"("Identifier": "Box")"),
    })});
    const std::string expected = "alt 'Logo\" onload=\"alert(1)\" x=\"'\n"
                                 "alt 'line one\\nline\\ttwo'\n";
    for (const auto& [format, file] : kFamily)
    {
        SCOPED_TRACE(format + " " + file);
        UseFormat(format);
        ASSERT_THAT(Export(report, format == "MHTML" ? "r.mht" : "r.htm"), Succeeds());
        // The HTML page draws the rectangle as a picture; the others as a box with a title.
        EXPECT_EQ(AttributesOf(file), expected + (format == "HTML" ? "alt" : "title") + " 'a \"b\" & <c>\\nd'\n");
        if (format != "HTML" && file != "r1.htm")
        {
            EXPECT_EQ(WellFormednessOf(file), "");
        }
    }
}

/// The sample report and a page of what the sample lacks: table cells framed at the top only, which the frame
/// modes draw as rules between the lines, and texts full of markup characters.
std::string FramedReport(const std::string& sample)
{
    std::string table = TableJson({{LineType::Header, {"<a>", "b & c"}}, {LineType::Body, {"\"d\"", "e"}}});
    const std::string plain = R"("Standard Properties": {"Rect.SCM": )";
    for (std::size_t at = table.find(plain); at != std::string::npos; at = table.find(plain, at + plain.size()))
        table.insert(at + plain.size() - std::string_view(R"("Rect.SCM": )").size(),
                     R"("Frame": {"Top": {"Width": 20, "Width.SCM": 200, "Color": 255}}, )");
    return sample + "\n" + PageJson({table, TextJson("x < y \xC2\xB6 ]]> & \"z\"", {20, 80, 120, 90})}, true);
}

TEST_F(MarkupSafety, WritesWellFormedFilesUnderEveryOption)
{
    const Options cases[] = {
        {},
        {{"Verbosity.Table.Frames", "0"}},
        {{"Verbosity.Table.Frames", "1"}},
        {{"Verbosity.Table.Frames", "2"}},
        {{"Verbosity.Table.Frames", "7"}},
        {{"Verbosity.Table.Frames", "1"}, {"Layouter.Percentaged", "1"}},
        {{"Verbosity.Table.Frames", "2"}, {"Layouter.Percentaged", "1"}},
        {{"XHTML.ForceTableLineOneHundredPercentageWidth", "1"}, {"Verbosity.Table.Frames", "2"}},
        {{"Export.AllInOneFile", "0"}, {"Verbosity.Table.Frames", "1"}},
        {{"XHTML.UseSeparateCSS", "1"}},
        {{"XHTML.ToolbarType", "0"}, {"XHTML.UsePageStyling", "0"}},
        {{"XHTML.ToolbarType", "5"}, {"XHTML.EnablePageShadow", "1"}},
        {{"XHTML.CustomCSS", "div > p { color: navy; }"}},
        {{"XHTML.CustomCSS", "a[title=\"x&y<z\"]::after { content: \"]]>\"; }\x01"}},
        {{"XHTML.CustomCSS", "p { color: red; } ]]> <!-- & -->"}, {"XHTML.UseSeparateCSS", "1"}},
        {{"XHTML.Title", "<b>\"T\" & 'U'</b>"}},
        {{"XHTML.Title", "One\xC2\xB6Two\tThree"}, {"Export.AllInOneFile", "0"}},
        {{"Verbosity.Text", "2"}, {"Verbosity.RTF", "2"}, {"Verbosity.RVXObject.HTMLObj", "1"}},
        {{"Verbosity.RTF", "3"}, {"Verbosity.Table.Cell", "2"}, {"XHTML.ChartAlphaSupport", "0"}},
        {{"Verbosity.Table.Cell", "0"}, {"Feature.JPEG.Encode", "False"}, {"XHTML.UseOriginalURLsForImages", "1"}},
    };
    const std::string report = FramedReport(Read(SourcePath("samples/report.json")));
    for (const std::string format : {"XHTML", "MHTML", "HTML5"})
    {
        for (const Options& options : cases)
        {
            std::string described = format;
            for (const auto& [key, value] : options)
                described += " " + key + "=" + value;
            SCOPED_TRACE(described);
            UseFormat(format);
            const CExportOutcome outcome = Export(report, format == "MHTML" ? "r.mht" : "r.htm", options);
            ASSERT_THAT(outcome, Succeeds());
            int mainFiles = 0, pageFiles = 0;
            for (const std::string& file : NamesOf(outcome))
            {
                if (!file.ends_with(".htm") && !file.ends_with(".mht"))
                    continue;
                // The HTML5 page files are fragments for the viewer, not documents.
                if (format == "HTML5" && file != "r.htm")
                {
                    ++pageFiles;
                    EXPECT_EQ(FragmentWellFormednessOf(file), "") << file;
                }
                else
                {
                    ++mainFiles;
                    EXPECT_EQ(WellFormednessOf(file), "") << file;
                }
            }
            EXPECT_GE(mainFiles, 1);
            EXPECT_EQ(pageFiles > 0, format == "HTML5");
        }
    }
}

TEST_F(MarkupSafety, KeepsEveryCharacterOfAnRTFTextAndWritesValidUTF8)
{
    // A job whose line-break code is "|": an RTF text's own "|" and pilcrow are characters like any other, and a
    // high surrogate without its low half is no character at all, and a line end before its fallback is none either.
    const std::string rtf = "{\\rtf1\\ansi a|b\\u182?c\\u-10240\r\n?d}";
    const std::string report =
        ReportJson({PageJson({ObjectJson(ObjectType::RTF, {20, 20, 120, 40}, R"("Text": )" + Quoted(rtf),
                                         R"("Identifier": "R", "Engine": {"PlainText": "plain"})")})},
                   R"("RepresentationCode.RET": 124)");
    for (const auto& [format, file] : kFamily)
    {
        SCOPED_TRACE(format + " " + file);
        UseFormat(format);
        ASSERT_THAT(Export(report, format == "MHTML" ? "r.mht" : "r.htm"), Succeeds());
        // Decoding fails on bytes that are not UTF-8.
        EXPECT_EQ(Python(kReadPage + R"(
data.decode('utf-8')
page = lxml.html.document_fromstring(data, parser=lxml.html.HTMLParser(encoding='utf-8'))
print(page.body.text_content().strip())
)",
                         {Path("out/" + file)}),
                  "a|b\xC2\xB6"
                  "c\xEF\xBF\xBD"
                  "d\n");
    }
}

TEST_F(MarkupSafety, WritesTheTitleOnOneLineAsText)
{
    // The job's line-break and tab codes are blanks in a title, which has no lines; markup characters are text.
    const std::string title = "One\xC2\xB6Two\tThree <b>&amp; \"x\"</b>";
    const std::string report = ReportJson({PageJson({TableJson({{LineType::Body, {"a", "b"}}})})});
    const std::pair<std::string, std::string> cases[] = {{"HTML", "HTML.Title"},
                                                         {"XHTML", "XHTML.Title"},
                                                         {"MHTML", "XHTML.Title"},
                                                         {"HTML5", "XHTML.Title"},
                                                         {"JQM", "JQM.Title"}};
    for (const auto& [format, key] : cases)
    {
        SCOPED_TRACE(format);
        UseFormat(format);
        const std::string file = format == "MHTML" ? "r.mht" : "r.htm";
        ASSERT_THAT(Export(report, file, {{key, title}, {"Export.AllInOneFile", "0"}}), Succeeds());
        EXPECT_EQ(Python(kReadPage + R"(
page = lxml.html.document_fromstring(data, parser=lxml.html.HTMLParser(encoding='utf-8'))
print(page.find('.//title').text)
)",
                         {Path("out/" + file)}),
                  "One Two Three <b>&amp; \"x\"</b>\n");
    }
}

TEST_F(MarkupSafety, KeepsTheConfiguratorsRulesWorkingWhetherThePageIsReadAsHTMLOrAsXML)
{
    // Characters that XML reserves and the end of the element, in a selector and in a string; the last rule paints
    // the page's background.
    const std::string css =
        "a[title=\"x&y<z\"]::after { content: \"]]></style>\"; } body { background: #00ff00 !important; }";
    UseFormat("XHTML");
    ASSERT_THAT(ExportSample("r.htm", {{"XHTML.CustomCSS", css}, {"XHTML.ToolbarType", "0"}}), Succeeds());
    // A browser reads a ".htm" file as HTML and a ".xhtml" file as XML.
    std::filesystem::copy_file(Path("out/r.htm"), Path("out/r.xhtml"));
    for (const std::string file : {"r.htm", "r.xhtml"})
    {
        EXPECT_EQ(PixelOf(file, 2, 2), "(0, 255, 0)") << file;
    }
}
TEST_F(MarkupSafety, KeepsEveryHostileOptionValueInsideItsElement)
{
    // One value that closes a quoted attribute, a style element and a title, and then runs a script.
    const std::string hostile = R"(p{color:red}"'></style></title></p><script>document.title="INJECTED"</script>)";
    struct CCase
    {
        std::string format;
        Options options;
        /// Each file with the places where the value has to stay.
        std::vector<std::pair<std::string, std::string>> files;
    };
    const CCase cases[] = {
        {"HTML", {{"HTML.Title", hostile}}, {{"r.htm", "title"}}},
        {"XHTML", {{"XHTML.CustomCSS", hostile}, {"XHTML.Title", hostile}}, {{"r.htm", "style title"}}},
        {"XHTML", {{"XHTML.CustomCSS", hostile}, {"Export.AllInOneFile", "0"}}, {{"r.htm", "style"}}},
        // The end of the element hidden by characters that the page leaves out.
        {"XHTML",
         {{"XHTML.CustomCSS", "p{}<\x01/style><\xEF\xBF\xBE/style><script>document.title=\"INJECTED\"</script>"}},
         {{"r.htm", "style"}}},
        {"MHTML", {{"XHTML.CustomCSS", hostile}, {"XHTML.Title", hostile}}, {{"r.mht", "style title"}}},
        {"HTML5",
         {{"XHTML.CustomCSS", hostile},
          {"XHTML.Title", hostile},
          {"RV.ProjectKey", hostile},
          {"HTML5.PicturePrefix", hostile}},
         {{"r.htm", "img@src style title"}, {"r1.htm", "img@src input@value style"}}},
        {"JQM",
         {{"JQM.Title", hostile}, {"JQM.BaseTheme", hostile}},
         {{"r.htm", "div@data-theme title ul@data-theme"}}},
    };
    for (const CCase& test : cases)
    {
        SCOPED_TRACE(test.format + " " + test.options.front().first);
        UseFormat(test.format);
        ASSERT_THAT(ExportSample(test.files.front().first, test.options), Succeeds());
        for (const auto& [file, places] : test.files)
        {
            SCOPED_TRACE(file);
            const std::string path = PagePathOf(file);
            const bool fragment = test.format == "HTML5" && file != "r.htm";
            // The HTML page and the mobile pages are HTML only; the others are XHTML, read either way.
            const bool xml = test.format != "HTML" && test.format != "JQM";
            EXPECT_EQ(PlacesOf(path, "html"), places);
            if (xml)
            {
                EXPECT_EQ(PlacesOf(path, fragment ? "fragment" : "xml"), places);
            }
            // A browser runs the page's scripts: a value that left its element would name the page.
            std::vector<std::string> readings{path};
            if (xml && !fragment)
            {
                readings.push_back(path + ".xhtml");
                std::filesystem::copy_file(path, readings.back());
            }
            for (const std::string& reading : readings)
            {
                const std::string address =
                    Python("import pathlib, sys\nprint(pathlib.Path(sys.argv[1]).as_uri(), end='')", {reading});
                const std::string dom = OutputOf(HeadlessChromium({"--dump-dom", address}));
                // A page file has no title of its own: the script would make one.
                const std::size_t title = dom.find("<title>");
                const std::string shown =
                    title == std::string::npos ? "" : dom.substr(title, dom.find("</title>", title) - title);
                EXPECT_NE(shown, "<title>INJECTED") << reading;
            }
        }
        std::filesystem::remove_all(Path("out"));
    }
}

TEST_F(MarkupSafety, FindsTheFilesBesideThePageWhateverTheyAreCalled)
{
    // Names that an address would otherwise read as a fragment, an escape, a query or a scheme.
    const std::string names[] = {"Sales #3.htm", "50% \xC3\xA4.htm", "a?b c.htm", "Q&A \"x\" c:d.htm"};
    // A red box whose size and colour live in the separate style sheet.
    const std::string report = ReportJson({PageJson(
        {ObjectJson(ObjectType::Rectangle, {0, 0, 200, 200}, R"("bFill": true, "bFrame": false, "ColorBG": 255)")})});
    UseFormat("XHTML");
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        ASSERT_THAT(Export(report, name, {{"XHTML.UseSeparateCSS", "1"}, {"XHTML.ToolbarType", "0"}}), Succeeds());
        EXPECT_EQ(PixelOf(name, 200, 200), "(255, 0, 0)");
        std::filesystem::remove_all(Path("out"));
    }

    // The home link of a nested list page leads back to the main page.
    UseFormat("JQM");
    const std::string lists = ObjectJson(
        ObjectType::Table, {},
        R"("Line": [{"TableID": "A", "Type": "L1", "InternalType": {"LineType": 1}, "Cell": [)" + TextJson("a") +
            R"(]}, {"TableID": "A>T", "Type": "L1", "InternalType": {"LineType": 1}, "Cell": [)" + TextJson("t") +
            "]}]");
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        ASSERT_THAT(Export(ReportJson({PageJson({lists})}), name), Succeeds());
        EXPECT_EQ(Python(R"(
import sys, os, urllib.parse, lxml.html
nested = sys.argv[1] + '/2.html'
home = lxml.html.parse(nested).find('.//a[@data-icon="home"]').get('href')
target = urllib.parse.urlparse(urllib.parse.urljoin('file://' + urllib.parse.quote(nested), home))
print(target.query == '' and target.fragment == '' and os.path.isfile(urllib.parse.unquote(target.path)))
)",
                         {Path("out")}),
                  "True\n");
        std::filesystem::remove_all(Path("out"));
    }
}
} // namespace
