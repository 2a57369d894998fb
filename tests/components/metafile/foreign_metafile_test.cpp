#include "components/metafile/metafile_player.h"
#include "tests/components/metafile/drawing.h"
#include "tests/support/sandbox.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace
{
class ForeignMetafile : public CSandboxTest
{
protected:
    /// The drawing as another program writes it as a metafile, played at 254 dpi.
    CMetaImage DrawThroughOffice(const std::string& svg)
    {
        Write("drawing.svg", svg);
        OutputOf({"soffice", "--headless", "-env:UserInstallation=file://" + Path("office"), "--convert-to", "emf",
                  "--outdir", Path(), Path("drawing.svg")});
        std::ifstream in(Path("drawing.emf"), std::ios::binary);
        const CByteArray emf((std::istreambuf_iterator<char>(in)), {});
        return DrawInPixels(emf, 254);
    }

    static std::uint32_t At(const CMetaImage& raster, double xMm, double yMm)
    {
        return raster.pixels.at(static_cast<std::size_t>(std::lround(yMm * 10)) * raster.width +
                                static_cast<std::size_t>(std::lround(xMm * 10))) &
               0xFFFFFF;
    }

    struct CBox
    {
        double left = 1e9, top = 1e9, right = -1, bottom = -1;
    };

    /// Where the pixels of a colour lie, in millimetres.
    static CBox Find(const CMetaImage& raster, std::uint32_t color)
    {
        CBox box;
        for (int y = 0; y < raster.height; ++y)
        {
            for (int x = 0; x < raster.width; ++x)
            {
                if ((raster.pixels[static_cast<std::size_t>(y) * raster.width + x] & 0xFFFFFF) != color)
                    continue;
                box = {std::min(box.left, x / 10.0), std::min(box.top, y / 10.0), std::max(box.right, (x + 1) / 10.0),
                       std::max(box.bottom, (y + 1) / 10.0)};
            }
        }
        return box;
    }
};

// The other program chooses the frame; what is drawn inside it has to keep its sizes and distances.
TEST_F(ForeignMetafile, PlaysWhatAnotherProgramWrote)
{
    const CMetaImage raster = DrawThroughOffice(R"(<svg xmlns="http://www.w3.org/2000/svg" width="100mm" height="50mm"
        viewBox="0 0 100 50"><rect x="10" y="10" width="30" height="30" fill="#ff0000"/>
        <circle cx="70" cy="25" r="15" fill="#0000ff" stroke="#000000" stroke-width="2"/></svg>)");

    const CBox red = Find(raster, 0xFF0000), blue = Find(raster, 0x0000FF);
    EXPECT_NEAR(red.right - red.left, 30, 0.3);
    EXPECT_NEAR(red.bottom - red.top, 30, 0.3);
    const double x = (blue.left + blue.right) / 2, y = (blue.top + blue.bottom) / 2;
    EXPECT_NEAR(x - (red.left + red.right) / 2, 45, 0.3);
    EXPECT_NEAR(blue.right - blue.left, 28, 0.4) << "the circle inside its 2 mm outline";
    // The outline comes as filled paths built of several records: all of the ring is there.
    for (const double angle : {0.0, 0.7, 1.6, 2.5, 3.3, 4.4, 5.5})
        EXPECT_EQ(At(raster, x + 15 * std::cos(angle), y + 15 * std::sin(angle)), 0u) << angle;
}
} // namespace
