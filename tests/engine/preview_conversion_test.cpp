#include "api/preview_file.h"
#include "components/metafile/emf_format.h"
#include "components/metafile/emf_recorder.h"
#include "platform/encoding.h"
#include "platform/little_endian.h"
#include "tests/support/sandbox.h"

namespace
{
class PreviewConversion : public CSandboxTest
{
protected:
    std::int32_t Convert(const std::string& preview)
    {
        Write("preview.rv", preview);
        return OutConvertPreview(FromUtf8(Path("preview.rv")).c_str(), FromUtf8(Path("r.xps")).c_str(), u"xps");
    }
};

TEST_F(PreviewConversion, RefusesDamagedPreviewsAndLeavesNoTarget)
{
    const std::string signature(PreviewFile::kSignature);
    const std::string huge("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 8);
    for (const std::string& preview :
         {std::string("not a preview"), signature + huge, signature + std::string("\x20\0\0\0\0\0\0\0", 8) + "short",
          signature + std::string("\x04\0\0\0\0\0\0\0", 8) + "\x01\0\0\0"})
    {
        EXPECT_EQ(Convert(preview), PreviewError::DamagedPreview) << preview.size();
        EXPECT_FALSE(std::filesystem::exists(Path("r.xps")));
    }
    EXPECT_EQ(OutConvertPreview(u"a", u"b", u"pdf"), PreviewError::UnknownFormat);
}

TEST_F(PreviewConversion, WritesAnEmptyPreviewAsOneBlankPage)
{
    ASSERT_EQ(Convert(std::string(PreviewFile::kSignature)), 0);
    EXPECT_THAT(OutputOf({"xpstopdf", "r.xps", "r.pdf"}), testing::IsEmpty());
    EXPECT_THAT(OutputOf({"pdfinfo", "r.pdf"}), testing::HasSubstr("Pages:           1"));
}

TEST_F(PreviewConversion, HatchesOnlyWhatThePageShows)
{
    // A hatched shape that reaches kilometres beyond its page, as a damaged metafile's may.
    CEmfRecorder recorder(21000, 29700);
    recorder.SelectObject(StockObject::Flag | StockObject::NullPen);
    recorder.SelectObject(recorder.CreateBrush(BrushStyle::Hatched, RGB(255, 0, 0), 5));
    recorder.Rectangle({-2'000'000'000, -2'000'000'000, 2'000'000'000, 2'000'000'000});
    const CByteArray page = recorder.Finish();
    CByteArray preview(PreviewFile::kSignature.begin(), PreviewFile::kSignature.end());
    AppendLittleEndian<std::uint64_t>(preview, page.size());
    preview.insert(preview.end(), page.begin(), page.end());

    ASSERT_EQ(Convert(std::string(AsChars(preview))), 0);
    EXPECT_LT(std::filesystem::file_size(Path("r.xps")), 100'000u);
    OutputOf({"xpstopdf", "r.xps", "r.pdf"});
    OutputOf({"pdftoppm", "-r", "20", "-png", "-singlefile", "r.pdf", "r"});
    EXPECT_EQ(Python(R"(
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert('RGB')
print(sum(1 for r, g, b in image.getdata() if r > 200 and g < 200) > image.width * image.height // 10)
)",
                     {Path("r.png")}),
              "True\n")
        << "the lines cover the page";
}
} // namespace
