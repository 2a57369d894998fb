#include "api/report_objects.h"
#include "engine/drawing/painter.h"
#include "engine/host/picture_provider.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "tests/support/reports.h"
#include "tests/support/sandbox.h"

#include <cstring>
#include <fstream>

namespace
{
class ObjectPicture : public CSandboxTest
{
protected:
    /// The picture of the first object of a one-page report, as the engine serves it.
    CByteArray Fetch(const std::string& object, int delivery, int bitsPerPixel = 24)
    {
        CReportFile report(FromUtf8(Write("r.json", ReportJson({PageJson({object})}))));
        const CComPtr<CPropertyTree> page = report.ReadPage();
        CPaintJob job = DescribePaintJob(*report.GetJob().GetRoot().firstChild);
        job.readFile = [&report](CStringView name) { return ReadWholeFile(report.ResolveFile(name)); };
        CPainter painter(std::move(job));
        const auto pictures = MakeCom<CPictureProvider>(report, 1, &painter);
        CPropertyEntry& subject = *page->GetRoot().firstChild->Find(u"Object");
        pictures->Offer(*page, subject, {.delivery = delivery, .resolution = 150, .bitsPerPixel = bitsPerPixel});
        m_announced = subject.GetRect(u"Type Dependent Properties/Picture/Rect.Pixel").value_or(CRect());
        CComBSTR token(subject.GetText(u"Type Dependent Properties/Picture/Stream.Token"));
        CComPtr<IStream> stream;
        EXPECT_EQ(pictures->OpenStream(token.Get(), stream.Receive()), S_OK);
        return stream ? ReadWholeStream(*stream) : CByteArray();
    }

    /// Pillow's view of a picture: format, mode, size, resolution, and the opacity of its corner.
    std::string Describe(const CByteArray& picture, bool isBitmap = false)
    {
        std::ofstream(Path("picture"), std::ios::binary)
            .write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
        return Python(R"(
import io, struct, sys
from PIL import Image
data = open(sys.argv[1], 'rb').read()
if sys.argv[2] == '1':
    # A packed bitmap: put the file header in front of it.
    size, bits = struct.unpack_from('<I', data)[0], struct.unpack_from('<H', data, 14)[0]
    used = struct.unpack_from('<I', data, 32)[0]
    colors = used or (1 << bits if bits <= 8 else 0)
    data = b'BM' + struct.pack('<IHHI', len(data) + 14, 0, 0, 14 + size + 4 * colors) + data
image = Image.open(io.BytesIO(data))
corner = image.convert('RGBA').getpixel((0, 0))[3]
print(image.format, image.mode, '%dx%d' % image.size, round(image.info.get('dpi', (0, 0))[0]), corner)
)",
                      {Path("picture"), isBitmap ? "1" : "0"});
    }

    /// The pixel rectangle that the engine announced for the last picture fetched.
    CRect m_announced;

    // A red ellipse in a box of 40 × 20 mm: 237 × 119 pixels at 150 dpi, the last ones partly covered.
    const std::string m_sEllipse =
        ObjectJson(ObjectType::Ellipse, {10, 10, 50, 30}, R"("bFill": true, "ColorBG": 255, "bFrame": false)");
};

TEST_F(ObjectPicture, ComesInEveryFormWithItsResolution)
{
    struct CCase
    {
        int delivery, bits;
        bool isBitmap;
        std::string description;
    };
    const CCase cases[] = {
        {Delivery::Bitmap, 1, true, "BMP 1 237x119 150 255\n"},
        {Delivery::Bitmap, 4, true, "BMP P 237x119 150 255\n"},
        {Delivery::Bitmap, 8, true, "BMP P 237x119 150 255\n"},
        {Delivery::Bitmap, 24, true, "BMP RGB 237x119 150 255\n"},
        {Delivery::Bitmap, 32, true, "BMP RGBA 237x119 150 0\n"}, // under a header that declares the alpha
        {Delivery::JPEG, 24, false, "JPEG RGB 237x119 150 255\n"},
        {Delivery::PNG, 24, false, "PNG RGB 237x119 150 255\n"},
        {Delivery::PNG | Delivery::Transparent, 24, false, "PNG RGBA 237x119 150 0\n"},
    };
    for (const CCase& test : cases)
        EXPECT_EQ(Describe(Fetch(m_sEllipse, test.delivery, test.bits), test.isBitmap), test.description)
            << test.delivery << " " << test.bits;
}

TEST_F(ObjectPicture, AnnouncesThePixelsItDelivers)
{
    // At 150 dpi 43 mm are 253.9 pixels and 41 mm 242.1: each is painted on every pixel that it touches.
    for (const CBox box : {CBox{10, 10, 53, 30}, CBox{0, 0, 41, 41}})
    {
        const CByteArray png =
            Fetch(ObjectJson(ObjectType::Ellipse, box, R"("bFill": true, "ColorBG": 255)"), Delivery::PNG);
        // The rectangle counts both edges, as readers of it take it.
        const std::string announced = "PNG RGB " + std::to_string(m_announced.Width() + 1) + "x" +
                                      std::to_string(m_announced.Height() + 1) + " 150 255\n";
        EXPECT_EQ(Describe(png), announced) << box.right - box.left << " × " << box.bottom - box.top << " mm";
    }
}

TEST_F(ObjectPicture, ShowsTheFrameOfAText)
{
    // Blue at the left and bottom, none at the top: 1 mm is six pixels at 150 dpi, half of them inside the box.
    const std::string side = R"({"Width": 100, "Width.SCM": 1000, "Color": 16711680})";
    const CBox box{10, 10, 50, 30};
    const std::string text =
        ObjectJson(ObjectType::Text, box,
                   R"("Paragraph": {"Text": "framed", "Font": "default"}, "Frame": {"Left": )" + side +
                       R"(, "Bottom": )" + side + R"(, "Top": {"Width": -1, "Width.SCM": 0, "Color": 255}})");
    WriteWholeFile(FromUtf8(Path("text.png")), {Fetch(text, Delivery::PNG)});
    EXPECT_EQ(Python(R"(
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert('RGB')
w, h = image.size
print(image.getpixel((1, h // 2)), image.getpixel((w // 2, h - 2)), image.getpixel((w // 2, 1)), end='')
)",
                     {Path("text.png")}),
              "(0, 0, 255) (0, 0, 255) (255, 255, 255)");
}

TEST_F(ObjectPicture, ComesAsAMetafileOfItsOwnSize)
{
    const CByteArray emf = Fetch(m_sEllipse, Delivery::EnhancedMetafile);
    ASSERT_GE(emf.size(), 108u);
    std::int32_t frame[4];
    std::memcpy(frame, emf.data() + 24, sizeof frame);
    EXPECT_EQ(frame[2] - frame[0] + 1, 4000) << "in 1/100 mm";
    EXPECT_EQ(frame[3] - frame[1] + 1, 2000);
}
} // namespace
