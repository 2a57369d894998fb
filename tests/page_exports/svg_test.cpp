/*
 * Exports small reports as SVG and examines the results from outside: with XPath queries through
 * xmllint, with renderings by rsvg-convert and Chromium, and with plain text searches. A test
 * describes its pages as JSON, or records a metafile in memory, stores it as page.emf and has the
 * report name it. Export then writes into the folder "out", where the checks look. A metafile
 * therefore has to be on disk before the Export that uses it. Damaged records, stored options and
 * right-to-left lines are covered too.
 */
#include "api/metafile_comments.h"
#include "api/report_objects.h"
#include "components/metafile/emf_format.h"
#include "components/metafile/emf_recorder.h"
#include "tests/page_exports/page_pictures.h"
#include "tests/support/export_test.h"

#include <fstream>
#include <sstream>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
class SVGExport : public CExportTest
{
protected:
    SVGExport() : CExportTest("SVG") {}

    // Evaluates the expression on a file in "out". xmllint ends a string result with a line feed,
    // so expected values carry a "\n" that is not part of the document.
    std::string XPath(const std::string& expression, const std::string& file) const
    {
        return OutputOf({"xmllint", "--xpath", expression, Path("out/" + file)});
    }

    /// A page whose metafile holds one comment; the comment's data is the engine's header for these records.
    std::string ReportWithComment(std::uint32_t identifier, std::uint16_t kind, std::size_t shortenBy = 0)
    {
        // The fill colour is the marker that the tests search for. It exists only inside the
        // comment, because the outer metafile draws nothing itself.
        CEmfRecorder inner(100, 100);
        inner.SelectObject(inner.CreateBrush(BrushStyle::Solid, RGB(0x12, 0x34, 0x56)));
        inner.Rectangle({10, 10, 90, 90});
        const CByteArray whole = inner.Finish();
        // The records between the header (108 bytes) and the end record (20 bytes).
        const CByteArray records(whole.begin() + 108, whole.end() - 20);

        // The data starts with 12 bytes: identifier (4), kind (2), a zero (2) and the length of
        // the records (4). The length is written before the tail is cut, so with shortenBy = 4 the
        // header promises four bytes more than follow it.
        CByteArray data;
        AppendLittleEndian(data, identifier);
        AppendLittleEndian(data, kind);
        AppendLittleEndian<std::uint16_t>(data, 0);
        AppendLittleEndian(data, static_cast<std::uint32_t>(records.size()));
        data.insert(data.end(), records.begin(), records.end());
        data.resize(data.size() - shortenBy);
        CEmfRecorder outer(100, 100);
        outer.GdiComment(data);
        const CByteArray emf = outer.Finish();
        std::ofstream(Path("page.emf"), std::ios::binary)
            .write(reinterpret_cast<const char*>(emf.data()), static_cast<std::streamsize>(emf.size()));
        return ReportJson({R"({"Page": {"Engine": {"Metafile": "page.emf"}}})"});
    }
};

TEST_F(SVGExport, WritesEachPageAsADocumentOfItsPaperSize)
{
    // The first text mixes scripts with "]]>", "<" and "&", which need escaping in XML, and ends
    // in \x01, which XML 1.0 cannot hold even when escaped. The third page is landscape.
    const std::string report = ReportJson({PageJson({TextJson("Кабель Μετρητής 精密轴承 a]]>b<&\x01")}),
                                           PageJson({TextJson("two")}), PageJson({TextJson("three")}, true)});
    // With an empty Export.File the first page gets the default name, and later pages get their
    // number in eight digits.
    const CExportOutcome outcome = Export(report, "", {{"Export.File", ""}});
    ASSERT_THAT(outcome, Succeeds());
    EXPECT_THAT(NamesOf(outcome), ElementsAre("export.svg", "00000002.svg", "00000003.svg"));
    // A4 is 210 mm wide upright, and 210 mm high when it lies on its side, as the third page does.
    EXPECT_EQ(XPath("string(/*/@width)", "export.svg"), "210mm\n");
    EXPECT_EQ(XPath("string(/*/@height)", "00000003.svg"), "210mm\n");
    // SVG elements belong to a namespace, and an unprefixed name in XPath 1.0 matches none of
    // them; hence local-name().
    EXPECT_EQ(XPath("string(//*[local-name()='text'][1])", "export.svg"), "Кабель Μετρητής 精密轴承 a]]>b<&\n")
        << "a real text, which characters that XML cannot hold have left";
    for (const char* file : {"export.svg", "00000002.svg", "00000003.svg"})
        OutputOf({"rsvg-convert", "-o", Path(std::string(file) + ".png"), Path(std::string("out/") + file)});
}

TEST_F(SVGExport, OpensTheFirstPageWhenAsked)
{
    // The viewer has to be in place before the export opens anything. Of the two pages written,
    // just the path of page1.svg is expected.
    InstallViewer();
    ASSERT_THAT(Export(NumberedPagesReport(2), "page%d.svg", {{"Export.ShowResult", "1"}}), Succeeds());
    EXPECT_EQ(WaitForOpened(), Path("out/page1.svg") + "\n");
}

TEST_F(SVGExport, ReplacesTheEnginesCommentsByTheirRecords)
{
    // RGB(0x12, 0x34, 0x56) from the comment's inner records, as SVG writes it.
    const std::string filled = R"(fill="#123456")";
    ASSERT_THAT(Export(ReportWithComment(kEngineCommentId, kEngineCommentKind), "a.svg"), Succeeds());
    EXPECT_THAT(Read("out/a.svg"), HasSubstr(filled));

    // Each report differs from the accepted one in a single respect: kind, identifier or length.
    // The export still succeeds, so such a comment is passed over and does not end the page.
    const std::pair<const char*, std::string> unchanged[] = {
        {"another kind", ReportWithComment(kEngineCommentId, 21)},
        {"another identifier", ReportWithComment(0x12345678, kEngineCommentKind)},
        {"fewer records than it says", ReportWithComment(kEngineCommentId, kEngineCommentKind, 4)},
    };
    for (const auto& [what, report] : unchanged)
    {
        ASSERT_THAT(Export(report, "b.svg"), Succeeds()) << what;
        EXPECT_THAT(Read("out/b.svg"), Not(HasSubstr(filled))) << what;
    }
}

TEST_F(SVGExport, LeavesNoFileOfAPageThatFailed)
{
    CEmfRecorder recorder(100, 100);
    recorder.Rectangle({0, 0, 50, 50});
    CByteArray emf = recorder.Finish();
    // An EMF record begins with its type and then its size, four bytes each. The header takes 108
    // bytes, so the size of the first record stands at 112; 0x10000 is 65536 bytes, far past the
    // end of this file.
    WriteLittleEndian<std::uint32_t>(emf, 108 + 4, 0x10000); // the first record claims more than there is
    Write("page.emf", AsChars(emf));
    const CExportOutcome outcome = Export(ReportJson({R"({"Page": {"Engine": {"Metafile": "page.emf"}}})"}), "a.svg");
    EXPECT_THAT(outcome, FailsWith(ExportError::StepFailed));
    // Neither the outcome nor the folder may keep a trace of the page that was begun.
    EXPECT_THAT(outcome.files, ElementsAre());
    EXPECT_THAT(List("out"), ElementsAre());
}

TEST_F(SVGExport, AsksForMetafilePagesAndKeepsThreeOptions)
{
    EXPECT_EQ(GetVerbosity(ObjectType::Drawing), Delivery::Bitmap | Delivery::Embedded);
    EXPECT_EQ(GetVerbosity(ObjectType::Page), Delivery::EnhancedMetafile);
    EXPECT_EQ(GetVerbosity(ObjectType::Text), Delivery::None);
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), E_NOTIMPL);

    // Both headers are accepted, but the values of the second list are not taken over: 150, 8 and
    // 50 are saved afterwards, not 72, 1 and 10.
    EXPECT_EQ(LoadOptions({"***vornik SVG-Export-Options V1.0***", "150", "8", "50"}), S_OK);
    EXPECT_EQ(LoadOptions({"***vornik PIC-Export-Options V4.0***", "72", "1", "10"}), S_OK);
    EXPECT_THAT(SaveOptions(), ElementsAre("***vornik SVG-Export-Options V1.0***", "150", "8", "50"));
}
} // namespace

namespace
{
// Gives the object and its paragraph the same box, so that the alignment works against known
// edges. The test below uses 0 for a line at the left edge and 2 for one at the right.
std::string AlignedTextJson(const std::string& text, const CBox& box, int alignment)
{
    return ObjectJson(1, box,
                      R"("Paragraph": {"Text": )" + Quoted(text) + R"(, "Font": "default", "Alignment": )" +
                          std::to_string(alignment) + R"(, "RVType": 268435456, "Rect.SCM": )" + RectJson(box) + "}");
}

// Viewers set a line of a script that runs from right to left in an order of their own, and join its letters: each
// line stays in its box, at the end that placed it, and as wide as drawn.
TEST_F(SVGExport, SetsRightToLeftLinesInTheirBoxes)
{
    const std::string report = ReportJson({PageJson({
        AlignedTextJson("שלום עולם, זהו טקסט בעברית", {20, 20, 190, 28}, 0),
        AlignedTextJson("مرحبا بالعالم، هذا نص عربي طويل بعض الشيء ليمتد عبر الصفحة", {20, 35, 190, 43}, 0),
        AlignedTextJson("שלום עולם", {20, 50, 190, 58}, 2),
    })});
    ASSERT_THAT(Export(report, "a.svg"), Succeeds());
    OutputOf({"rsvg-convert", "-b", "white", "-o", Path("rsvg.png"), Path("out/a.svg")});
    // The window is an A4 page at 96 pixels per inch: 210 / 25.4 * 96 is about 794, and 297 / 25.4
    // * 96 about 1123. The PNG export below uses the same resolution.
    OutputOf(HeadlessChromium({"--screenshot=" + Path("chromium.png"), "--window-size=794,1123", Path("out/a.svg")}));
    // From here on Export writes PNG, so the SVG has to be finished first. The PNG is the measure
    // of how the lines look when the exporter draws them itself.
    UseFormat("PICTURE_PNG");
    ASSERT_THAT(Export(report, "a.png", {{"Resolution", "96"}}), Succeeds());

    for (const std::string picture : {"rsvg.png", "chromium.png", "out/a.png"})
    {
        // The three bands are the tops and bottoms of the boxes above. The script prints a left
        // and a right end of the ink for each band, and the reads below have to follow that order.
        std::istringstream lines(Python(kInkColumns, {Path(picture), "20 28", "35 43", "50 58"}));
        double left = 0, right = 0;
        lines >> left >> right;
        // The box begins at 20 and the ink is expected 0.4 further in; on the right side 189.6 is
        // likewise 0.4 inside 190.
        EXPECT_NEAR(left, 20.4, 1) << picture << ": the Hebrew line from the box's left edge";
        EXPECT_NEAR(right - left, 46, 3) << picture;
        lines >> left >> right;
        EXPECT_NEAR(left, 20.4, 1) << picture << ": the Arabic line, its letters joined as in the picture";
        EXPECT_NEAR(right - left, 96, 4) << picture;
        lines >> left >> right;
        // This line is held at its right end, so that end gets the narrow tolerance, and the left
        // one follows from the width.
        EXPECT_NEAR(right, 189.6, 1) << picture << ": right-aligned, up to the box's right edge";
        EXPECT_NEAR(right - left, 16.5, 2) << picture;
    }
}
} // namespace
