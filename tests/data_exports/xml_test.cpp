/*
 * Runs the XML export on small reports built as JSON and reads back what it leaves in the folder
 * "out", mostly through XPath queries, in two tests as exact bytes. The fixture puts a logo beside
 * the reports so that objects can name it as their picture. Options reach the exporter as key and
 * value pairs given with an export or set on it beforehand. The last tests leave the files aside
 * and check the saved option stream and the options dialog, which work on the same option values.
 */
#include "api/report_objects.h"
#include "tests/support/export_test.h"

#include <thread>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
class XMLExport : public CExportTest
{
protected:
    // Reports name their picture simply "logo.png", so the sample has to be copied next to them
    // before an export runs.
    XMLExport() : CExportTest("XML") { std::filesystem::copy_file(SourcePath("samples/logo.png"), Path("logo.png")); }

    // Gives the result of an XPath expression as text, so counts are compared as strings such as
    // "0". The file is taken relative to "out".
    std::string XPath(const std::string& expression, const std::string& file = "r.xml") const
    {
        std::string value = OutputOf({"xmllint", "--xpath", expression, "out/" + file});
        // xmllint ends its result with a line feed, which is dropped here. The output must hold at
        // least that one character, since pop_back on an empty string is undefined.
        value.pop_back();
        return value;
    }

    // The text in root is pasted directly behind the "Engine" entry, so it has to begin with a
    // comma, as in R"(, "ID": "dot")".
    static std::string PictureJson(int type, const std::string& root = {})
    {
        return ObjectJson(type, {}, R"("bFill": true)", R"("Engine": {"Picture": "logo.png"})" + root);
    }
};

TEST_F(XMLExport, WritesTableDataInItsFixedForm)
{
    // The text beside the table is there to be dropped: with Export.OnlyTableData the expected
    // file holds the table alone.
    const std::string report =
        ReportJson({PageJson({TextJson("Not in a table"), TableJson({{LineType::Body, {"A & B"}}})})});
    ASSERT_THAT(Export(report, "r.xml", {{"Export.OnlyTableData", "1"}}), Succeeds());
    // Compares bytes, so CR LF line ends, the blank line after a top-level object and the escaped
    // ampersand all count. In this mode neither identifiers nor property elements are written.
    EXPECT_EQ(
        Read("out/r.xml"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<Report>\r\n<Generator>Ravora XML export</Generator>\r\n"
        "<Title>Ravora Report</Title>\r\n<Page Number=\"1\">\r\n<Object Type=\"Table\">\r\n<Lines>\r\n"
        "<Line Type=\"Body\">\r\n<Cells>\r\n<Cell>\r\n<Object Type=\"Text\">\r\n<Paragraphs>\r\n<Paragraph>\r\n"
        "<Text>A &amp; B</Text>\r\n</Paragraph>\r\n</Paragraphs>\r\n</Object>\r\n</Cell>\r\n</Cells>\r\n</Line>\r\n"
        "</Lines>\r\n</Object>\r\n\r\n</Page>\r\n</Report>\r\n");
}

TEST_F(XMLExport, KeepsEveryKindOfObjectOfTheSample)
{
    ASSERT_THAT(ExportSample("r.xml"), Succeeds());
    for (const char* type :
         {"Drawing", "Text", "Line", "Rectangle", "Table", "RTFText", "RvXObject", "Barcode", "Ellipse"})
        EXPECT_NE(XPath(std::string("count(/Report/Page/Object[@Type='") + type + "'])"), "0") << type;
    // The position counts among the Body lines of one parent. XPath gives the text unescaped, so
    // "<500 g>" appears here with plain brackets.
    EXPECT_EQ(XPath("string(//Line[@Type='Body'][3]/Cells/Cell[2]//Paragraph/Text)"), "龙井茶 <500 g>");
    EXPECT_EQ(XPath("string(//Object[Identifier='Dates']//Paragraph/Text)"), "Ordered 2026-05-04 Ships 2026-05-11");
    EXPECT_EQ(XPath("string(//Object[Identifier='Logo']/Type_Dependent_Properties/PaintRect.SCM)"),
              "20000,18000,42000,40000");
    // Lines and paragraphs have elements of their own, so they must not come a second time among
    // the properties, and the "Engine" entry of the input must not reach the file.
    EXPECT_EQ(XPath("count(//Type_Dependent_Properties/Line | //Type_Dependent_Properties/Paragraph | //Engine)"), "0");
}

TEST_F(XMLExport, WritesWellFormedFilesInEveryMode)
{
    // The three modes cover pictures embedded in the XML, one file per page with JPEG switched
    // off, and table data with another cell verbosity.
    const Options modes[] = {
        {{"Picture.JPEGEncoding", "1"}},
        {{"Export.AllInOneFile", "0"}, {"Feature.JPEG.Encode", "False"}},
        {{"Export.OnlyTableData", "1"}, {"Verbosity.Table.Cell", "2"}},
    };
    for (const Options& options : modes)
    {
        const CExportOutcome outcome = ExportSample("r.xml", options);
        ASSERT_THAT(outcome, Succeeds());
        for (const std::string& file : NamesOf(outcome))
        {
            // The list of results can also name picture files, which xmllint could not parse.
            if (file.ends_with(".xml"))
            {
                EXPECT_EQ(RunCommand({"xmllint", "--noout", "out/" + file}).status, 0) << file;
            }
        }
    }
}

TEST_F(XMLExport, StaysWellFormedWhateverTheReportHolds)
{
    // Property names that XML does not allow as they stand: a digit first, a space, a leading
    // minus, "<" and ":", and an empty name. "Größe" is legal and must stay. The value of "a<b:c"
    // mixes in two characters that XML 1.0 forbids.
    const std::string names =
        R"(, "1": "value", "3": {"a b": "x"}, "-x": 1, "a<b:c": "\u0001\uffffok", "": 2, "Größe": 3)";
    // The RTF source holds "]]>", which would end a CDATA section too early, and the control
    // character 2, which has to go.
    const std::string report = ReportJson({PageJson({
        ObjectJson(ObjectType::RTF, {}, R"("Text": "{\\rtf1 a]]>b\u0002<c>}")"),
        PictureJson(ObjectType::Extension, R"(, "Subtype": "a\"<&b")" + names),
    })});
    ASSERT_THAT(Export(report, "r.xml", {{"XML.Title", "<%s> 😀"}}), Succeeds());
    // RTF text is written with line breaks around it, so the spaces are normalized before
    // comparing.
    EXPECT_EQ(XPath("normalize-space(//Object[1]//Text)"), "{\\rtf1 a]]>b<c>}");
    // The parts in order are the title with its "%s" untouched, the subtype, then "value", "x",
    // "1", "ok", "2" and "3". The "ok" shows that both forbidden characters were dropped and the
    // rest of the value kept.
    EXPECT_EQ(XPath("concat(//Title, //@SubType, //idx1, //idx3/a_b, //_x, //a_b_c, //_, //Größe)"),
              "<%s> 😀a\"<&bvaluex1ok23");
}

TEST_F(XMLExport, NamesAFileForEachPage)
{
    // Without "%d" the first page keeps the given name and the second gets its number in eight
    // digits. With "%d" each occurrence is replaced by the page number, while "%s" stays as it is.
    const std::pair<std::string, Strings> cases[] = {
        {"export.xml", {"export.xml", "00000002.xml"}},
        {"p%d-%s-%d.xml", {"p1-%s-1.xml", "p2-%s-2.xml"}},
    };
    for (const auto& [name, files] : cases)
    {
        EXPECT_EQ(NamesOf(Export(NumberedPagesReport(2), name, {{"Export.AllInOneFile", "0"}})), files);
        // The second file continues the numbering: "2" from the Number attribute, followed by the
        // text "Page 2".
        EXPECT_EQ(XPath("concat(//Page/@Number, //Paragraph/Text)", files[1]), "2Page 2");
    }
}

TEST_F(XMLExport, WritesEmbedsOrLeavesOutPictures)
{
    const std::string report = ReportJson({PageJson({PictureJson(ObjectType::Drawing)})});
    // By default the picture becomes a file of its own, listed after the XML file that refers to
    // it.
    EXPECT_THAT(NamesOf(Export(report, "r.xml")), ElementsAre("r.xml", "00000001.jpg"));
    // The bytes are kept for two comparisons: their count with the Size element, and their content
    // with the embedded form below.
    const std::string picture = Read("out/00000001.jpg");
    EXPECT_EQ(XPath("concat(//Image/Filename, ' ', //Image/Size)"), "00000001.jpg " + std::to_string(picture.size()));

    EXPECT_THAT(NamesOf(Export(report, "r.xml", {{"Picture.JPEGEncoding", "1"}})), ElementsAre("r.xml"));
    // The -i switch makes base64 skip characters outside its alphabet, such as line breaks within
    // the data. The embedded picture has to equal the one written as a file.
    EXPECT_EQ(OutputOf({"base64", "-di", Write("inline", XPath("string(//Data.MIME)"))}), picture);

    EXPECT_THAT(NamesOf(Export(report, "r.xml", {{"Picture.JPEGEncoding", "2"}})), ElementsAre("r.xml"));
    EXPECT_EQ(XPath("count(//Image)"), "0");
}

TEST_F(XMLExport, WritesWhatCameAsAPictureWithItsPictureAndObjectsWithout)
{
    // The text brings a picture of its own through "Engine" and the rectangle does not. The first
    // is therefore written as a Drawing, whatever its type in the report.
    const std::string page = PageJson({
        TextJson("as a picture", {}, R"("Engine": {"Picture": "logo.png"})"),
        ObjectJson(ObjectType::Rectangle, {}, R"("bFrame": true)"),
    });
    const auto objects = "concat(count(//Object), ' ', //Object[1]/@Type, ' ', //Object[1]/Image/Filename, ' ', "
                         "//Object[2]/@Type, ' ', count(//Object[2]/Image), ' ', //Object[2]/Image/Filename)";
    ASSERT_THAT(Export(ReportJson({page}), "r.xml", {{"Verbosity.Text", "2"}, {"Verbosity.Rectangle", "2"}}),
                Succeeds());
    // With verbosity 2 the rectangle, which came without a picture, gets one as well, and it takes
    // the next number.
    EXPECT_EQ(XPath(objects), "2 Drawing 00000001.jpg Rectangle 1 00000002.jpg");
    ASSERT_THAT(Export(ReportJson({page}), "r.xml", {{"Verbosity.Text", "2"}, {"Verbosity.Rectangle", "1"}}),
                Succeeds());
    // With verbosity 1 the rectangle keeps its element but has no Image. The result ends in a
    // space because the last part of the concat is empty.
    EXPECT_EQ(XPath(objects), "2 Drawing 00000001.jpg Rectangle 0 ");
}

TEST_F(XMLExport, WritesOnlyObjectsThatShowAndNumbersTheirPictures)
{
    // Three borderline objects: a rectangle without fill, a text whose left and right edges
    // coincide, and a drawing just as narrow that has a picture. The first two are left out and
    // the drawing stays.
    std::vector<std::string> objects = {
        ObjectJson(ObjectType::Rectangle, {}, R"("bFill": false)"),
        TextJson("no width", {.left = 20, .right = 20}),
        ObjectJson(ObjectType::Drawing, {.left = 20, .right = 20}, {}, R"("Engine": {"Picture": "logo.png"})"),
    };
    // Nine more drawings make ten pictures, the first count at which hexadecimal numbering differs
    // from decimal: the tenth file is 0000000a.jpg.
    for (int count = 0; count < 9; ++count)
        objects.push_back(PictureJson(ObjectType::Drawing));
    ASSERT_THAT(Export(ReportJson({PageJson(objects)}), "r.xml"), Succeeds());
    EXPECT_EQ(XPath("concat(count(//Object), ' ', count(//Object[@Type='Drawing']), ' ', //Object[10]//Filename)"),
              "10 10 0000000a.jpg");

    // With JPEG switched off the picture is written as a bitmap, under the same number but with
    // the extension "bmp".
    const CExportOutcome bitmaps =
        Export(ReportJson({PageJson({PictureJson(ObjectType::Drawing)})}), "r.xml", {{"Feature.JPEG.Encode", "False"}});
    EXPECT_THAT(NamesOf(bitmaps), ElementsAre("r.xml", "00000001.bmp"));
}

TEST_F(XMLExport, ShapesOfOneIDShareAPictureWithinAnExport)
{
    // Both pages hold the same ellipse with the same ID, so a single picture file has to serve the
    // two.
    const std::string page = PageJson({PictureJson(ObjectType::Ellipse, R"(, "ID": "dot")")});
    // The second run has to list the picture again. If the IDs survived the first export, it would
    // refer to a file that it did not write.
    for (int run = 0; run < 2; ++run)
    {
        EXPECT_THAT(NamesOf(Export(ReportJson({page, page}), "r.xml", {{"Verbosity.Ellipse", "2"}})),
                    ElementsAre("r.xml", "00000001.jpg"));
        // The second use names the existing file and gives 0 as its size.
        EXPECT_EQ(XPath("concat(//Page[2]//Filename, ' ', //Page[2]//Size)"), "00000001.jpg 0");
    }
}

TEST_F(XMLExport, TellsOfAPictureThatCannotBeWrittenInTheFile)
{
    // A folder that already has the picture's name makes writing the picture fail, while the XML
    // file beside it can still be written. The "&" in the path checks that the error text is
    // escaped.
    std::filesystem::create_directories(Path("out/a&b/00000001.jpg"));
    EXPECT_THAT(NamesOf(Export(ReportJson({PageJson({PictureJson(ObjectType::Drawing)})}), "a&b/r.xml")),
                ElementsAre("a&b/r.xml"));
    EXPECT_THAT(XPath("string(//Image/Error)", "a&b/r.xml"), HasSubstr("a&b/00000001.jpg"));
}

TEST_F(XMLExport, AsksForObjectsAsTheOptionsSay)
{
    // Each case gives the options, the object type with its flags, the subtype and the code
    // expected. A text gets 0x100 by default, but 0 once Verbosity.Text is 3, and a crosstab falls
    // from 0x100 to 0 when only table data is wanted.
    const CDeliveryCase cases[] = {
        {{}, ObjectType::Text, u"", 0x100},
        {{}, ObjectType::Barcode, u"", 0x103},
        {{}, ObjectType::Extension, u"RVCrosstab", 0x100},
        {{}, ObjectType::Page, u"", 0},
        {{{"Feature.JPEG.Encode", "False"}}, ObjectType::Extension, u"RVChart", 0x102},
        {{{"Verbosity.RTF", "2"}}, ObjectType::RTF, u"", 0x200},
        {{{"Verbosity.Text", "3"}}, ObjectType::Text, u"", 0},
        {{{"Verbosity.Table.Cell", "0"}}, Request::InCell | ObjectType::Text, u"", 0},
        {{{"Verbosity.Table.Cell", "2"}}, Request::InCell | ObjectType::Table, u"", 3},
        {{{"Export.OnlyTableData", "1"}}, ObjectType::Extension, u"RVCrosstab", 0},
    };
    ExpectDeliveryCodes("XML", "r.xml", cases);
    EXPECT_THAT(List("out"), ElementsAre()) << "an export without pages writes no file";
}

TEST_F(XMLExport, KeepsACellWhoseContentIsLeftOut)
{
    // Line type 7 has no name in the export and is written as "?". The cell element stays although
    // its content is dropped, so the line keeps its number of cells.
    ASSERT_THAT(
        Export(ReportJson({PageJson({TableJson({{7, {"secret"}}})})}), "r.xml", {{"Verbosity.Table.Cell", "0"}}),
        Succeeds());
    EXPECT_EQ(XPath("count(//Line[@Type='?']/Cells/Cell)"), "1");
    EXPECT_THAT(Read("out/r.xml"), Not(HasSubstr("secret")));
}

TEST_F(XMLExport, WritesEveryPropertyWithItsNameMadeLegal)
{
    // The name mixes characters that need escaping with a tab, a line break and a pilcrow. The
    // keys cover numbers, a negative number, a space and an empty object.
    const std::string rectangle = R"({"Type": 2, "Identifier": "Box", "Name": "a & b < c \"d\"\te\r\nf\u00b6g",
        "1": {"x y": 1}, "2": 3, "0": {}, "-4": {"k": "v"},
        "Standard Properties": {"Rect.SCM": [20000, 20000, 30000, 30000]},
        "Type Dependent Properties": {"PaintRect.SCM": [20000, 20000, 30000, 30000], "bFill": true}})";
    ASSERT_THAT(Export(ReportJson({PageJson({rectangle})}), "r.xml"), Succeeds());
    // The tab and the pilcrow become spaces and CR LF vanishes, which gives "ef g"; quotes stay
    // plain in element text. Key "1" becomes idx1 and "-4" becomes idx-4, an empty object still
    // gets both tags, and true is written as 1. The Verbosity of 256 is not in the input but added
    // on the way.
    EXPECT_EQ(Read("out/r.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<Report>\r\n"
                                 "<Generator>Ravora XML export</Generator>\r\n<Title>Ravora Report</Title>\r\n"
                                 "<Page Number=\"1\">\r\n<Object Type=\"Rectangle\">\r\n<Type>2</Type>\r\n"
                                 "<Identifier>Box</Identifier>\r\n<Name>a &amp; b &lt; c \"d\" ef g</Name>\r\n"
                                 "<idx1>\r\n<x_y>1</x_y>\r\n</idx1>\r\n<idx2>3</idx2>\r\n<idx0>\r\n</idx0>\r\n"
                                 "<idx-4>\r\n<k>v</k>\r\n</idx-4>\r\n<Standard_Properties>\r\n"
                                 "<Rect.SCM>20000,20000,30000,30000</Rect.SCM>\r\n<Verbosity>256</Verbosity>\r\n"
                                 "</Standard_Properties>\r\n<Type_Dependent_Properties>\r\n"
                                 "<PaintRect.SCM>20000,20000,30000,30000</PaintRect.SCM>\r\n<bFill>1</bFill>\r\n"
                                 "</Type_Dependent_Properties>\r\n</Object>\r\n\r\n</Page>\r\n</Report>\r\n");
}

TEST_F(XMLExport, WritesTableLinesCellsAndTheirContent)
{
    const auto line = [](int lineType, const std::string& cells)
    { return R"({"InternalType": {"LineType": )" + std::to_string(lineType) + R"(}, "Cell": [)" + cells + "]}"; };
    const std::string text = R"({"Type": 1, "Type Dependent Properties": {"Paragraph": {"Text": "t"}}})";
    const std::string rtf = R"({"Type": 10, "Type Dependent Properties": {"Text": "{\\rtf1 x}"}})";
    // The third line has no line type and holds a single cell instead of an array; it counts as
    // type None with one cell. Behind the lines come plain values also named "Line" and "Cell",
    // which must not be taken for more lines or cells.
    const std::string table = ObjectJson(ObjectType::Table, {},
                                         R"("Line": [)" + line(LineType::Header, text + "," + text + "," + text) + "," +
                                             line(LineType::Footer, text + "," + rtf + "," + text) + R"(, {"Cell": )" +
                                             text + R"(}], "Line": "a value", "Cell": "not a line")");
    ASSERT_THAT(Export(ReportJson({PageJson({table})}), "r.xml"), Succeeds());
    EXPECT_EQ(XPath("concat(count(//Lines/Line), ' ', count(//Line[@Type='Header']/Cells/Cell), ' ', "
                    "count(//Line[@Type='Footer']/Cells/Cell), ' ', count(//Line[@Type='None']/Cells/Cell), ' ', "
                    "count(//Object[@Type='Table']/Type_Dependent_Properties/Line))"),
              "3 3 3 1 0")
        << "a value named Line is neither a line nor a property";
    // Inside CDATA nothing is escaped, so the backslash and braces are compared as raw text.
    EXPECT_THAT(Read("out/r.xml"), HasSubstr("<Text>\r\n<![CDATA[\r\n{\\rtf1 x}\r\n]]>\r\n</Text>"))
        << "the RTF source stays as it is";
    EXPECT_EQ(XPath("count(//Line[2]/Cells/Cell[2]/Type_Dependent_Properties/Text)"), "0")
        << "the cell's own copy of the RTF text is left out";
    EXPECT_EQ(XPath("string(//Object[@Type='Table']/Type_Dependent_Properties/Cell)"), "not a line");
}

TEST_F(XMLExport, JoinsTheLinesOfAnHTMLObjectsText)
{
    // The text holds comments that mark a carriage return and a line feed, a real tag and a
    // pilcrow. The two comments disappear, the tag stays as text and the pilcrow becomes a space,
    // which gives "ab<br> c".
    const std::string report = ReportJson({PageJson({PictureJson(
        ObjectType::Extension, R"(, "Subtype": "RvHTMLObject", "Text": "a<!--CR--><!--LF-->b<br>\u00b6c")")})});
    ASSERT_THAT(Export(report, "r.xml"), Succeeds());
    EXPECT_EQ(XPath("string(//Object[@Type='RvHTMLObject']/Text)"), "ab<br> c");
    EXPECT_EQ(XPath("count(//Object[@Type='RvHTMLObject']/Image/Filename)"), "1");
}

TEST_F(XMLExport, FailsWithAFileThatCannotBeWrittenAndLeavesNoEnd)
{
    // A folder with the name of the output file makes opening that file fail from the start.
    std::filesystem::create_directories(Path("out/taken.xml"));
    const CExportOutcome taken = Export(NumberedPagesReport(1), "taken.xml");
    EXPECT_THAT(taken, FailsWith(ExportError::StepFailed));
    EXPECT_THAT(ToUtf8(taken.errorText), HasSubstr("taken.xml"));

    // The report is written before the limit is set, so that the limit of 2000 bytes meets the
    // export's output and not its input.
    const std::string report = Write("report.json", NumberedPagesReport(20));
    const CFileSizeLimit fullDisk(2000);
    const CExportOutcome full = ExportFile(report, "full.xml");
    EXPECT_THAT(full, FailsWith(ExportError::StepFailed));
    EXPECT_FALSE(std::filesystem::exists(Path("out/full.xml"))) << "a document without its end is left";
}

TEST_F(XMLExport, OpensTheFirstPagesFile)
{
    InstallViewer();
    ASSERT_THAT(
        Export(NumberedPagesReport(2), "page%d.xml", {{"Export.AllInOneFile", "0"}, {"Export.ShowResult", "1"}}),
        Succeeds());
    EXPECT_EQ(WaitForOpened(), Path("out/page1.xml") + "\n");
}

TEST_F(XMLExport, KeepsItsSixOptionsInTheStreamAndResetsOnAnEmptyKey)
{
    const std::string header = "***vornik XML-Export-Options V1.0***";
    // The stream is a header line followed by six values, the first of which is the resolution.
    // Other options, such as the title set next, must not appear when it is saved.
    ASSERT_EQ(LoadOptions({header, "300", "1", "50", "2", "0", "1"}), S_OK);
    Set({{"XML.Title", "kept out"}, {"Verbosity.Text", "2"}});
    EXPECT_THAT(SaveOptions(), ElementsAre(header, "300", "1", "50", "2", "0", "1"));

    // A stream with another header and an empty one are both accepted with S_OK, yet change
    // nothing: the resolution stays 300.
    ASSERT_EQ(LoadOptions({"***vornik TXT-Export-Options V2.0***", "1", "2", "3", "4", "5", "6"}), S_OK);
    ASSERT_EQ(LoadOptions({}), S_OK);
    EXPECT_EQ(Get("Resolution") + " " + Get("XML.Title"), "300 kept out") << "nothing of another stream is taken";

    Set({{"Export.File", "mine.xml"}, {"", ""}});
    // The empty key also undoes the file name set just before it. What remains are the defaults:
    // "export.xml", resolution 96, verbosity 1 and an empty title, joined to "export.xml961".
    EXPECT_EQ(Get("Export.File") + Get("Resolution") + Get("Verbosity.Text") + Get("XML.Title"), "export.xml961");
}

TEST_F(XMLExport, OptionsDialogEditsTheOptions)
{
    m_pExporter->SetOption(RVXEXPORT_OPTION_PROJECTTYPE, kListProject);
    Set({{"Picture.JPEGQuality", "73"}, {"Picture.BitsPerPixel", "8"}});
    // This dialog is left without IDOK, so the call fails and the change to item 109 must be lost.
    // The next dialog finds its value at 1.
    m_user.Expect([](CDialog& dialog) { dialog.Dispatch({109, 0}); });
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), E_FAIL);

    m_user.Expect(
        [](CDialog& dialog)
        {
            EXPECT_EQ(dialog.Item(107).text, u"73%");
            EXPECT_EQ(dialog.Item(109).value, 1);
            EXPECT_EQ(dialog.Item(105).items.back(), u"600 dpi");
            // IDOK comes last because it confirms what the messages before it have changed.
            for (const CDialogMessage& message :
                 {CDialogMessage{105, dialog.Item(105).FindItem(u"300 ")}, {130}, {119, 1}, {IDOK}})
                EXPECT_TRUE(dialog.Dispatch(message));
        });
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), S_OK);
    // The confirmed state of the dialog goes into the stream, so the 73 and 8 set at the beginning
    // give way to 70 and 24.
    EXPECT_THAT(SaveOptions(), ElementsAre("***vornik XML-Export-Options V1.0***", "300", "24", "70", "1", "1", "1"));
}

TEST_F(XMLExport, OptionsDialogOffersOnlyWhatApplies)
{
    // No project type is set here, unlike in the test before, and JPEG is off, so the dialog has
    // less to offer.
    Set({{"Feature.JPEG.Encode", "False"},
         {"Export.OnlyTableData", "1"},
         {"Picture.JPEGQuality", "73"},
         {"Picture.JPEGEncoding", "2"}});
    m_user.Expect(
        [](CDialog& dialog)
        {
            // Dispatch returns false for a control that does not take the message, which is how
            // the test sees that these three choices are not available.
            EXPECT_FALSE(dialog.Dispatch({104, 3}));
            EXPECT_FALSE(dialog.Dispatch({119, 1}));
            EXPECT_FALSE(dialog.Dispatch({129, 1}));
            dialog.Dispatch({IDOK});
        });
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), S_OK);
    // Confirming keeps the quality of 73 and the encoding of 2 although their controls were
    // refused, but turns Export.OnlyTableData from 1 to 0. Joined, that reads "7320".
    EXPECT_EQ(Get("Picture.JPEGQuality") + Get("Picture.JPEGEncoding") + Get("Export.OnlyTableData"), "7320");
}
} // namespace
