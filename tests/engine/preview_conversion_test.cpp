/*
 * Feeds hand-made preview files to OutConvertPreview in a sandbox folder and asks for XPS. Damaged
 * ones must give DamagedPreview and leave no target, while a signature with nothing after it must
 * become one blank page, which pdfinfo counts after xpstopdf has converted it.
 */
#include "api/preview_file.h"
#include "platform/encoding.h"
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
    // Read as little-endian this is 2^63 - 1; in the list below, 32 stands before five bytes and 4
    // before exactly four. The explicit lengths keep the zero bytes, which would otherwise end the
    // string.
    const std::string huge("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 8);
    for (const std::string& preview :
         {std::string("not a preview"), signature + huge, signature + std::string("\x20\0\0\0\0\0\0\0", 8) + "short",
          signature + std::string("\x04\0\0\0\0\0\0\0", 8) + std::string("\x01\0\0\0", 4)})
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
} // namespace
