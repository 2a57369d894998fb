/*
 * Exports a metafile page with an enormous hatched rectangle as PDF and as XPS, then checks that
 * the file stays small while the hatching still covers the page. The size is taken from the
 * exported file itself. After that the XPS is converted to a PDF, so that one rasteriser and one
 * pixel count serve both kinds.
 */
#include "components/metafile/emf_format.h"
#include "components/metafile/emf_recorder.h"
#include "tests/page_exports/page_pictures.h"
#include "tests/support/export_test.h"

namespace
{
class HatchedPage : public CExportTest
{
protected:
    HatchedPage() : CExportTest("PDF") {}
};

TEST_F(HatchedPage, IsHatchedOnlyAsFarAsThePageShows)
{
    // A hatched shape that reaches kilometres beyond its page, as a damaged metafile's may.
    CEmfRecorder recorder(21000, 29700);
    // With no outline, the hatch lines are the only ink on the page.
    recorder.SelectObject(StockObject::Flag | StockObject::NullPen);
    recorder.SelectObject(recorder.CreateBrush(BrushStyle::Hatched, RGB(255, 0, 0), 5));
    // In hundredths of a millimetre this reaches 20 km each way, and the width of 4,000,000,000
    // exceeds a signed 32-bit integer.
    recorder.Rectangle({-2'000'000'000, -2'000'000'000, 2'000'000'000, 2'000'000'000});
    Write("hatch.emf", AsChars(recorder.Finish()));

    for (const std::string kind : {"PDF", "XPS"})
    {
        UseFormat(kind);
        const std::string file = kind == "PDF" ? "r.pdf" : "r.xps";
        ASSERT_THAT(Export(ReportJson({MetafilePageJson("hatch.emf")}), file), Succeeds()) << kind;
        EXPECT_LT(std::filesystem::file_size(Path("out/" + file)), 200'000u) << kind;
        if (kind == "XPS")
            OutputOf({"xpstopdf", "out/r.xps", "out/r.pdf"});
        OutputOf({"pdftoppm", "-r", "20", "-png", "-singlefile", "out/r.pdf", "page"});
        // White has a green of 255 and is not counted; red lines blended with white at 20 dpi
        // still can be.
        EXPECT_EQ(Python(R"(
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert('RGB')
print(sum(1 for r, g, b in image.getdata() if r > 200 and g < 200) > image.width * image.height // 10)
)",
                         {Path("page.png")}),
                  "True\n")
            << kind << ": the lines cover the page";
    }
}
} // namespace
