// Texts that other programs record as the glyphs of their font, by index, in place of characters.
#include "components/metafile/emf_format.h"
#include "components/metafile/emf_recorder.h"
#include "platform/encoding.h"
#include "tests/page_exports/page_pictures.h"
#include "tests/support/export_test.h"

#include <algorithm>
#include <sstream>

using testing::HasSubstr;

namespace
{
/// Glyphs of Liberation Sans: H, I, L and X, each mapped from its letter, and one that no character maps to, which
/// the font keeps for its forms of other glyphs.
constexpr char16_t kMappedGlyphs[] = {43, 44, 47, 59};
constexpr char16_t kUnmappedGlyph = 670;

/// Texts 10 mm high at (20 mm, 20 mm): the glyphs, given by index, with the advances that Liberation Sans gives
/// them, and below them at (20 mm, 40 mm) the same glyphs with one that no character maps to.
std::string GlyphPicture()
{
    CEmfRecorder recorder(21000, 29700);
    LOGFONT font;
    font.lfHeight = -1000;
    font.lfWeight = FW_NORMAL;
    font.lfFaceName = u"Liberation Sans";
    recorder.SelectObject(recorder.CreateFont(font));
    recorder.SetBkMode(1);
    const std::vector<std::int32_t> advances = {722, 278, 556, 667}; // of H, I, L and X, in 1/100 mm at 10 mm
    recorder.ExtTextOut({2000, 2000}, TextOption::GlyphIndex, {}, CStringView(kMappedGlyphs, 4), advances);
    const CString mixed = {kMappedGlyphs[0], kUnmappedGlyph, kMappedGlyphs[1]};
    const std::vector<std::int32_t> mixedAdvances = {722, 734, 278};
    recorder.ExtTextOut({2000, 4000}, TextOption::GlyphIndex, {}, mixed, mixedAdvances);
    const CByteArray bytes = recorder.Finish();
    return std::string(AsChars(bytes));
}

class GlyphText : public CExportTest
{
protected:
    GlyphText()
    {
        Write("page.emf", GlyphPicture());
        m_sReport = ReportJson({MetafilePageJson("page.emf")});
    }

    /// Where the ink of each text lies, in the picture.
    void ExpectInkOfBothTexts(const std::string& picture, const std::string& what)
    {
        std::istringstream first(Python(kInkColumns, {Path(picture), "20 32"}));
        double left = 0, right = 0;
        first >> left >> right;
        EXPECT_NEAR(left, 20.8, 1) << what << ": the mapped glyphs, from the reference point";
        EXPECT_NEAR(right, 41.4, 1.5) << what << ": as far as their advances reach";
        std::istringstream second(Python(kInkColumns, {Path(picture), "40 52"}));
        second >> left >> right;
        EXPECT_NEAR(right, 36.5, 2) << what << ": the unmapped glyph drawn between the others";
    }

    std::string m_sReport;
};

TEST_F(GlyphText, DrawsTheGlyphsOfTheSelectedFontInPicturesAndPDFWithTheirText)
{
    UseFormat("PICTURE_PNG");
    ASSERT_THAT(Export(m_sReport, "a.png", {{"Resolution", "96"}}), Succeeds());
    ExpectInkOfBothTexts("out/a.png", "PNG");

    UseFormat("PDF");
    ASSERT_THAT(Export(m_sReport, "a.pdf"), Succeeds());
    OutputOf({"pdftoppm", "-r", "96", "-png", "-singlefile", "out/a.pdf", "pdf"});
    ExpectInkOfBothTexts("pdf.png", "PDF");
    const std::string text = OutputOf({"pdftotext", "out/a.pdf", "-"});
    EXPECT_THAT(text, HasSubstr("HILX")) << "glyphs that the font maps back to their letters stay text";
    EXPECT_EQ(std::ranges::count(text, 'H'), 1) << "the text with an unmapped glyph is drawn as outlines alone";
}

TEST_F(GlyphText, WritesTheGlyphsAsTextOrOutlinesInSVGAndXPS)
{
    UseFormat("SVG");
    ASSERT_THAT(Export(m_sReport, "a.svg"), Succeeds());
    EXPECT_EQ(OutputOf({"xmllint", "--xpath", "string(//*[local-name()='text'])", Path("out/a.svg")}), "HILX\n");
    OutputOf({"rsvg-convert", "-b", "white", "-o", Path("svg.png"), Path("out/a.svg")});
    ExpectInkOfBothTexts("svg.png", "SVG");

    UseFormat("XPS");
    ASSERT_THAT(Export(m_sReport, "a.xps"), Succeeds());
    EXPECT_THAT(OutputOf({"mutool", "draw", "-q", "-F", "txt", "out/a.xps"}), HasSubstr("HILX"));
    OutputOf({"xpstopng", "-r", "96", "-f", "1", "-l", "1", "out/a.xps", "xps"});
    ExpectInkOfBothTexts("xps-1.png", "XPS");
}

TEST_F(GlyphText, PrintsTheCharactersOfTheGlyphsOnTheTextDevice)
{
    UseFormat("TTY");
    ASSERT_THAT(Export(m_sReport, "a.prn", {{"TTY.Emulation", "PlainTextUTF8"}}), Succeeds());
    EXPECT_THAT(Read("out/a.prn"), HasSubstr("HILX"));
}
} // namespace
