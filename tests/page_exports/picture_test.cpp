/*
 * Renders small JSON reports through the picture exporter and checks the files that come out with
 * independent readers: Pillow, tiffinfo, LibreOffice and a raw read of the metafile header. A
 * typical test selects a kind with UseFormat, sets options through Export, and then compares what
 * a Python script prints about the files in the "out" folder. Most tests share one three-page
 * report, whose page sizes and text positions the expected numbers depend on. Other tests run the
 * command line program as a separate process, to see its exit status and memory, or drive the
 * exporter's options and dialogs directly.
 */
#include "api/report_objects.h"
#include "tests/support/export_test.h"

#include <cstdlib>
#include <sstream>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::HasSubstr;

namespace
{
/// Three pages; the third is landscape. A text in the first page's top right corner ends at 190 mm.
std::string ThreePageReport()
{
    // Rect.SCM repeats the object's box in thousandths of a millimetre, so 190000 is the 190 mm
    // edge. Both have to move together, because PaintsTextWhereTheReportPutsIt measures the ink
    // against that edge.
    const std::string rightAligned =
        ObjectJson(ObjectType::Text, {100, 20, 190, 30},
                   R"("Paragraph": {"Text": "12,345.67", "Font": "{(0,0,0),20,-27,0,0,0,700,0,0,0,0,0,0,0,0,Arial}",
                       "Alignment": 2, "Rect.SCM": [100000, 20000, 190000, 30000]})");
    // The mixed-script text occupies the band from 50 to 60 mm, clear of the number at 20 to 30
    // mm, so that each can be measured by cropping rows. The final true turns the third page on
    // its side, which swaps its expected width and height.
    return ReportJson({PageJson({rightAligned, TextJson("Кабель Μετρητής 精密轴承", {20, 50, 190, 60})}),
                       PageJson({TableJson({{LineType::Body, {"a", "b"}}})}), PageJson({TextJson("wide")}, true)});
}

class PictureExport : public CExportTest
{
protected:
    // PNG is the kind in force until a test calls UseFormat; the tests that measure text positions
    // rely on this.
    PictureExport() : CExportTest("PICTURE_PNG") {}

    /// Pillow's view of each file: format, size, resolution and frames.
    std::string Describe(const std::vector<std::string>& files) const
    {
        std::string paths;
        Strings arguments;
        for (const std::string& file : files)
            arguments.push_back(Path("out/" + file));
        // Each file gives one line such as "PNG RGB 794x1123 96 1", and callers match parts of it
        // including the blanks. The resolution is rounded because PNG and BMP store whole pixels
        // per metre: 96 dpi becomes 3780, which reads back as 96.012. A file without a resolution
        // prints 0, and a format without frames counts as 1.
        return Python(R"(
import sys
from PIL import Image
for path in sys.argv[1:]:
    with Image.open(path) as image:
        dpi = image.info.get('dpi', (0, 0))
        print(image.format, image.mode, '%dx%d' % image.size, round(dpi[0]), getattr(image, 'n_frames', 1))
)",
                      arguments);
    }

    /// The columns in millimetres at 96 dpi where a band of rows holds something dark.
    std::string InkColumns(const std::string& file, double topMm, double bottomMm) const
    {
        // Pixels darker than 128 become 255 and all others 0, since getbbox looks for the non-zero
        // ones. The result is "left right", where the right figure is the edge just past the last
        // dark column. The band must hold some ink: for a blank one getbbox returns None and the
        // script ends in an error.
        return Python(R"(
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert('L').point(lambda v: 255 if v < 128 else 0)
top, bottom = (round(float(v) * 96 / 25.4) for v in sys.argv[2:4])
box = image.crop((0, top, image.width, bottom)).getbbox()
print('%.1f %.1f' % (box[0] * 25.4 / 96, box[2] * 25.4 / 96))
)",
                      {Path("out/" + file), std::to_string(topMm), std::to_string(bottomMm)});
    }
};

TEST_F(PictureExport, WritesEveryKindSoThatOtherProgramsReadIt)
{
    // The file member is the name handed to Export, with %d standing for the page number; files
    // are the names expected back, in page order, and description is what Describe prints for them
    // together.
    struct CCase
    {
        const char* format;
        const char* file;
        Strings files;
        std::string description;
    };
    // A4 is 793.7 by 1122.5 pixels at 96 dpi and comes out as 794x1123. The multi-page TIFF gives
    // a single line, with 3 frames and the size of its first page.
    const CCase cases[] = {
        {"PICTURE_PNG",
         "p%d.png",
         {"p1.png", "p2.png", "p3.png"},
         "PNG RGB 794x1123 96 1\nPNG RGB 794x1123 96 1\nPNG RGB 1123x794 96 1\n"},
        {"PICTURE_BMP",
         "p%d.bmp",
         {"p1.bmp", "p2.bmp", "p3.bmp"},
         "BMP P 794x1123 96 1\nBMP P 794x1123 96 1\nBMP P 1123x794 96 1\n"},
        {"PICTURE_JPEG",
         "p%d.jpg",
         {"p1.jpg", "p2.jpg", "p3.jpg"},
         "JPEG RGB 794x1123 96 1\nJPEG RGB 794x1123 96 1\nJPEG RGB 1123x794 96 1\n"},
        {"PICTURE_TIFF",
         "p%d.tif",
         {"p1.tif", "p2.tif", "p3.tif"},
         "TIFF P 794x1123 96 1\nTIFF P 794x1123 96 1\nTIFF P 1123x794 96 1\n"},
        {"PICTURE_MULTITIFF", "all.tif", {"all.tif"}, "TIFF P 794x1123 96 3\n"},
    };
    for (const CCase& test : cases)
    {
        UseFormat(test.format);
        const CExportOutcome outcome = Export(ThreePageReport(), test.file);
        ASSERT_THAT(outcome, Succeeds()) << test.format;
        EXPECT_THAT(NamesOf(outcome), ElementsAreArray(test.files)) << test.format;
        EXPECT_EQ(Describe(test.files), test.description) << test.format;
    }
    // The multi-page case ran last in the loop and its file is still there, so a second TIFF
    // reader can confirm the height of the first page.
    EXPECT_EQ(OutputOf({"tiffinfo", "-0", Path("out/all.tif")}).find("1123") != std::string::npos, true);
}

TEST_F(PictureExport, GivesEachPageTheResolutionThatItsPictureWasMadeAt)
{
    // A resolution that the engine cannot use makes it draw at its own 96 dpi: the picture still measures A4.
    const std::pair<const char*, const char*> cases[] = {
        {"0", "794x1123 96"}, {"-5", "794x1123 96"}, {"dpi", "794x1123 96"}, {"150", "1241x1754 150"}};
    // At 150 dpi A4 measures 1240.2 by 1753.9 pixels, and the expected 1241x1754 shows that a
    // partly covered pixel counts as a whole one.
    for (const char* format : {"PICTURE_TIFF", "PICTURE_MULTITIFF", "PICTURE_PNG", "PICTURE_BMP"})
    {
        UseFormat(format);
        for (const auto& [resolution, expected] : cases)
        {
            // The name has no %d, so for the single-page kinds it goes to the first page, the one
            // described below. Its neutral extension does no harm, as Pillow recognises a format
            // by its content.
            ASSERT_THAT(Export(ThreePageReport(), "p.x", {{"Resolution", resolution}}), Succeeds());
            // The blanks on both sides make the match exact: " 794x1123 96 " fits neither a wider
            // picture nor a resolution of 960.
            EXPECT_THAT(Describe({"p.x"}), HasSubstr(std::string(" ") + expected + " ")) << format << " " << resolution;
        }
    }
}

TEST_F(PictureExport, KeepsThePagesOwnColoursAtEightBitsAPixel)
{
    // A photo of thousands of colours beside three flat fills.
    Python("from PIL import Image\n"
           "image = Image.new('RGB', (256, 64))\n"
           "image.putdata([(x, y * 4, 255 - x) for y in range(64) for x in range(256)])\n"
           "image.save('photo.png')\n");
    // Draws a flat band 40 mm wide and 10 mm high. The colour is written as the decimal COLORREF,
    // with red in the lowest byte: RGB(0xC4, 0x54, 0x2A) is 0x2A54C4, or 2774212.
    const auto fill = [](double top, COLORREF color)
    {
        return ObjectJson(ObjectType::Rectangle, {20, top, 60, top + 10},
                          R"("bFill": true, "FillPattern": 1, "ColorBG": )" + std::to_string(color));
    };
    const std::string flat = ReportJson({PageJson(
        {fill(20, RGB(0xE4, 0xF3, 0xEC)), fill(40, RGB(0xC4, 0x54, 0x2A)), fill(60, RGB(0x16, 0x5C, 0x4A))})});
    // The photo has 256 × 64 = 16384 different colours, far more than the 256 an 8-bit palette can
    // hold, so the fills have to compete with it for exact entries.
    const std::string photo = ReportJson(
        {PageJson({fill(20, RGB(0xE4, 0xF3, 0xEC)), fill(40, RGB(0xC4, 0x54, 0x2A)), fill(60, RGB(0x16, 0x5C, 0x4A)),
                   ObjectJson(ObjectType::Drawing, {80, 20, 160, 40}, {}, R"("Engine": {"Picture": "photo.png"})")})});
    // The fills keep their colours exactly, and the photo differs little from the same page in full colour (a fixed
    // palette of six levels a channel is off by 13 on average).
    const std::string compare = R"(
import sys
from PIL import Image, ImageChops, ImageStat
image, full = Image.open(sys.argv[1]), Image.open(sys.argv[2]).convert('RGB')
colours = {colour for count, colour in image.convert('RGB').getcolors(1 << 24)}
fills = all(c in colours for c in [(0xE4, 0xF3, 0xEC), (0xC4, 0x54, 0x2A), (0x16, 0x5C, 0x4A)])
photo = tuple(round(mm * 96 / 25.4) for mm in (80, 20, 160, 40))
error = max(ImageStat.Stat(ImageChops.difference(image.convert('RGB'), full).crop(photo)).mean)
print(image.mode, fills, error < 8)
)";
    for (const char* kind : {"PICTURE_BMP", "PICTURE_TIFF"})
    {
        UseFormat(kind);
        // On the flat report the area compared for the photo is blank paper, so that round mainly
        // tests the fills; the second round tests both.
        for (const std::string& report : {flat, photo})
        {
            ASSERT_THAT(Export(report, "p8.img", {{"Picture.BitsPerPixel", "8"}}), Succeeds()) << kind;
            // The same page in 24 bits is the reference that the script measures the palette
            // picture against.
            ASSERT_THAT(Export(report, "p24.img", {{"Picture.BitsPerPixel", "24"}}), Succeeds()) << kind;
            EXPECT_EQ(Python(compare, {Path("out/p8.img"), Path("out/p24.img")}), "P True True\n") << kind;
        }
    }
}

TEST_F(PictureExport, StoresEachColourDepthThatTheDialogsOffer)
{
    // A coloured fill on an otherwise empty page: how each depth stores it shows in the pixel over the fill and in
    // the top left corner, where nothing is painted.
    const std::string report =
        ReportJson({PageJson({ObjectJson(ObjectType::Rectangle, {20, 20, 60, 40},
                                         R"("bFill": true, "ColorBG": )" + std::to_string(RGB(0xC4, 0x54, 0x2A)))})});
    // A palette picture is converted first, as its pixels would otherwise print as indexes; that
    // is why palette results end in an alpha of 255. Other modes print as stored, so an alpha
    // figure there comes from the file itself. Grey pixels are plain numbers, not tuples, and need
    // the wrapping.
    const std::string describe = R"(
import sys
from PIL import Image
image = Image.open(sys.argv[1])
fill, corner = (round(40 * 96 / 25.4), round(30 * 96 / 25.4)), (1, 1)
def show(pixel):
    return '-'.join(str(v) for v in (pixel if isinstance(pixel, tuple) else (pixel,)))
plain = image.convert('RGBA') if image.mode == 'P' else image
print(image.format, image.mode, show(plain.getpixel(fill)), show(plain.getpixel(corner)))
)";
    struct CCase
    {
        const char* format;
        const char* bits;
        const char* crop;
        std::string description;
    };
    // The TIFF with 4 bits must stay last, because the tiffinfo check after the loop reads the
    // p.img that it leaves behind. Unpainted areas are transparent in each 32-bit kind, but over
    // black in PNG and over white in TIFF and BMP. In the 4-bit case 196-84-42 becomes 128-128-0,
    // which is nearer than pure red or dark red.
    const CCase cases[] = {
        {"PICTURE_PNG", "8", "0", "PNG P 196-84-42-255 255-255-255-255\n"},
        {"PICTURE_PNG", "32", "0", "PNG RGBA 196-84-42-255 0-0-0-0\n"},
        {"PICTURE_PNG", "24", "0", "PNG RGB 196-84-42 255-255-255\n"},
        {"PICTURE_PNG", "32", "1", "PNG RGBA 196-84-42-255 0-0-0-0\n"},
        {"PICTURE_JPEG", "1", "0", "JPEG L 0 255\n"},
        {"PICTURE_JPEG", "1", "1", "JPEG L 0 255\n"},
        {"PICTURE_TIFF", "32", "0", "TIFF RGBA 196-84-42-255 255-255-255-0\n"},
        {"PICTURE_TIFF", "32", "1", "TIFF RGBA 196-84-42-255 255-255-255-0\n"},
        {"PICTURE_MULTITIFF", "32", "0", "TIFF RGBA 196-84-42-255 255-255-255-0\n"},
        {"PICTURE_BMP", "32", "0", "BMP RGBA 196-84-42-255 255-255-255-0\n"},
        {"PICTURE_BMP", "24", "0", "BMP RGB 196-84-42 255-255-255\n"},
        {"PICTURE_TIFF", "4", "0", "TIFF P 128-128-0-255 255-255-255-255\n"},
    };
    for (const CCase& test : cases)
    {
        UseFormat(test.format);
        // The fill starts about 75 pixels from the left and top edges, less than the frame of 200,
        // so cropping takes nothing off there and both sampled positions still hit the same
        // places.
        ASSERT_THAT(Export(report, "p.img",
                           {{"Picture.BitsPerPixel", test.bits},
                            {"Picture.CropFile", test.crop},
                            {"Picture.CropFrameWidth", "200"}}),
                    Succeeds());
        EXPECT_EQ(Python(describe, {Path("out/p.img")}), test.description) << test.format << " " << test.bits;
    }
    // The nearest of the 16 standard colours, stored with 4 bits.
    EXPECT_THAT(OutputOf({"tiffinfo", Path("out/p.img")}), HasSubstr("Bits/Sample: 4"));
}

TEST_F(PictureExport, WritesMetafilesThatLibreOfficeShows)
{
    UseFormat("PICTURE_EMF");
    // Only the first and third files are examined, one for each orientation.
    ASSERT_THAT(Export(ThreePageReport(), "p%d.emf"), Succeeds());
    // The frame, in 1/100 mm: the third page lies on its side.
    const std::string frames = Python(R"(
import struct, sys
for path in sys.argv[1:]:
    left, top, right, bottom = struct.unpack_from('<4i', open(path, 'rb').read(), 24)
    print(right - left + 1, bottom - top + 1)
)",
                                      {Path("out/p1.emf"), Path("out/p3.emf")});
    // An enhanced metafile's header holds the frame at byte 24 with inclusive edges, hence the
    // added 1: 21000 hundredths are the 210 mm of A4.
    EXPECT_EQ(frames, "21000 29700\n29700 21000\n");
    // The private profile folder keeps this run apart from any other LibreOffice of the same user.
    // The converted picture takes its name from the input, p1.png.
    OutputOf({"soffice", "--headless", "-env:UserInstallation=file://" + Path("office"), "--convert-to", "png",
              "--outdir", Path("png"), Path("out/p1.emf")});
    // More than 500 dark pixels are asked for, so a page converted to blank paper does not pass.
    const std::string dark = Python(R"(
import sys
from PIL import Image
print(sum(1 for value in Image.open(sys.argv[1]).convert('L').getdata() if value < 100) > 500)
)",
                                    {Path("png/p1.png")});
    EXPECT_EQ(dark, "True\n") << "LibreOffice draws the texts";
}

TEST_F(PictureExport, PaintsTextWhereTheReportPutsIt)
{
    ASSERT_THAT(Export(ThreePageReport(), "p%d.png"), Succeeds());
    const std::string columns = InkColumns("p1.png", 20, 30);
    // The second figure is the right edge; stod skips the blank in front of it. The tolerance of
    // 0.6 mm is a little over two pixels at 96 dpi.
    EXPECT_NEAR(std::stod(columns.substr(columns.find(' '))), 190, 0.6) << "right-aligned numbers end at the edge";
    const std::string scripts = InkColumns("p1.png", 50, 60);
    EXPECT_NEAR(std::stod(scripts), 20, 0.6);
    EXPECT_GT(std::stod(scripts.substr(scripts.find(' '))), 55) << "the Chinese characters at the end are drawn";
}

TEST_F(PictureExport, TurnsAndWrapsTexts)
{
    // The result has no braces around it, so a caller can append further members of the object, as
    // the turned text does with its rotation. The text is inserted as it is and must not hold
    // quotes or backslashes.
    const auto paragraph = [](const std::string& text, const CBox& box)
    {
        return R"("Paragraph": {"Text": ")" + text + R"(", "Font": "default", "Alignment": 0, "Rect.SCM": )" +
               RectJson(box) + "}";
    };
    const CBox tall{20, 20, 30, 120}, narrow{60, 20, 90, 120};
    const std::string report = ReportJson({PageJson({
        ObjectJson(ObjectType::Text, tall, paragraph("Turned by a quarter", tall) + R"(, "Rotation.Degrees": 90)"),
        ObjectJson(ObjectType::Text, narrow,
                   paragraph("Words that do not fit on one line of thirty millimetres", narrow)),
    })});
    ASSERT_THAT(Export(report, "p.png"), Succeeds());
    // Each box is measured in its own strip of columns over the full page height, so the two texts
    // do not mix and a text that runs past its box downwards is still seen.
    const std::string boxes = Python(R"(
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert('L').point(lambda v: 255 if v < 128 else 0)
for left, right in ((20, 30), (60, 90)):
    box = image.crop((round(left * 96 / 25.4), 0, round(right * 96 / 25.4), image.height)).getbbox()
    print(round((box[2] - box[0]) * 25.4 / 96), round((box[3] - box[1]) * 25.4 / 96))
)",
                                     {Path("out/p.png")});
    // If the script prints too little, the missing figures stay 0 and the lower limits on the
    // heights fail.
    int turnedWidth = 0, turnedHeight = 0, wrappedWidth = 0, wrappedHeight = 0;
    std::istringstream(boxes) >> turnedWidth >> turnedHeight >> wrappedWidth >> wrappedHeight;
    EXPECT_LT(turnedWidth, 5) << boxes;
    EXPECT_GT(turnedHeight, 25) << "the turned text runs up the page";
    EXPECT_LE(wrappedWidth, 30) << boxes;
    EXPECT_GT(wrappedHeight, 10) << "the long text takes several lines";
}

// A name with %d numbers all the pages. A name without it goes to the first page, and later ones
// get eight digits starting at 00000002 with the kind's extension. An empty name makes the first
// page "export".
TEST_F(PictureExport, NamesThePagesAsItsFileOptionSays)
{
    struct CCase
    {
        const char* format;
        const char* file;
        Strings names;
    };
    const CCase cases[] = {
        {"PICTURE_PNG", "page%d.png", {"page1.png", "page2.png", "page3.png"}},
        {"PICTURE_BMP", "", {"export.bmp", "00000002.bmp", "00000003.bmp"}},
        {"PICTURE_JPEG", "report.jpg", {"report.jpg", "00000002.jpg", "00000003.jpg"}},
    };
    for (const CCase& test : cases)
    {
        UseFormat(test.format);
        // The option takes precedence over the "x" passed as the output name: no expected name
        // contains it.
        const CExportOutcome outcome = Export(ThreePageReport(), "x", {{"Export.File", test.file}});
        ASSERT_THAT(outcome, Succeeds());
        EXPECT_THAT(NamesOf(outcome), ElementsAreArray(test.names)) << test.format;
    }
}

TEST_F(PictureExport, NamesAndOpensTheFirstPageWhenTheFileOptionIsEmpty)
{
    // As an engine leaves it that resets the options and sets the folder alone.
    InstallViewer();
    // SVG is listed because it follows the same naming rule as the pictures.
    const std::pair<const char*, Strings> cases[] = {
        {"PICTURE_PNG", {"export.png", "00000002.png", "00000003.png"}},
        {"PICTURE_MULTITIFF", {"export.tif"}},
        {"SVG", {"export.svg", "00000002.svg", "00000003.svg"}},
    };
    for (const auto& [format, names] : cases)
    {
        UseFormat(format);
        const CExportOutcome outcome =
            Export(ThreePageReport(), "x", {{"Export.File", ""}, {"Export.ShowResult", "1"}});
        ASSERT_THAT(outcome, Succeeds()) << format;
        EXPECT_THAT(NamesOf(outcome), ElementsAreArray(names)) << format;
        // A single line is expected, so a result of three files opens its first page and no more.
        EXPECT_EQ(WaitForOpened(), Path("out/" + names.front()) + "\n") << format;
    }
}

TEST_F(PictureExport, CompressesTiffPagesAsAsked)
{
    UseFormat("PICTURE_TIFF");
    // Names are matched with their case: "lzw" is not "LZW", so it falls back to no compression
    // and leaves the warning that is checked after the loop.
    const std::pair<const char*, const char*> cases[] = {
        {"None", "None"}, {"CCITTRLE", "CCITT RLE"}, {"CCITT3", "CCITT Group 3"}, {"CCITT4", "CCITT Group 4"},
        {"LZW", "LZW"},   {"JPEG", "JPEG"},          {"ZIP", "Deflate"},          {"lzw", "None"},
    };
    for (const auto& [type, scheme] : cases)
    {
        ASSERT_THAT(Export(ReportJson({PageJson({TextJson("x")})}), "p.tif", {{"TIFF.CompressionType", type}}),
                    Succeeds());
        EXPECT_THAT(OutputOf({"tiffinfo", Path("out/p.tif")}), HasSubstr(std::string("Compression Scheme: ") + scheme))
            << type;
        EXPECT_EQ(Describe({"p.tif"}).substr(0, 4), "TIFF") << type;
    }
    EXPECT_THAT(m_sTrace, HasSubstr("WRN: Illegal TIFF Compression Type lzw, defaulting to 'None'"));
}

TEST_F(PictureExport, CropsTheBlankMarginDownToTheFrame)
{
    const std::string report = ReportJson(
        {PageJson({ObjectJson(ObjectType::Rectangle, {50, 60, 100, 80}, R"("bFill": true, "ColorBG": 255)")})});
    for (const char* format : {"PICTURE_PNG", "PICTURE_JPEG", "PICTURE_TIFF"})
    {
        UseFormat(format);
        // At 96 dpi 50 to 100 mm runs from 188.98 to 377.95 and touches columns 188 to 377, which
        // are 190, or 198 with the frame. 60 to 80 mm touches rows 226 to 302, which are 77, or 85
        // with the frame.
        ASSERT_THAT(Export(report, "p.x", {{"Picture.CropFile", "1"}, {"Picture.CropFrameWidth", "4"}}), Succeeds());
        // The pixels that 50 × 20 mm touch at 96 dpi, and four more on each side.
        EXPECT_THAT(Describe({"p.x"}), HasSubstr(" 198x85 96 ")) << format;
    }
    UseFormat("PICTURE_EMF");
    ASSERT_THAT(Export(report, "p.emf", {{"Picture.CropFile", "1"}, {"Picture.CropFrameWidth", "4"}}), Succeeds());
    const std::string frame = Python(R"(
import struct, sys
left, top, right, bottom = struct.unpack_from('<4i', open(sys.argv[1], 'rb').read(), 24)
print(round((right - left + 1) / 10), round((bottom - top + 1) / 10))
)",
                                     {Path("out/p.emf")});
    // These are the same 198 by 85 pixels as above, converted at 96 dpi: 52.4 by 22.5 mm.
    EXPECT_EQ(frame, "524 225\n") << "a metafile keeps its drawing and moves its frame in, in 1/10 mm";
}

TEST_F(PictureExport, FailsWithoutLeavingAnIncompleteResult)
{
    Write("r.json", ThreePageReport());
    Write("bad.emf", "not a metafile");
    // The damaged page comes first and a good one follows, so the export must not go on and leave
    // the second page as a result.
    Write("damaged.json", ReportJson({R"({"Page": {"Engine": {"Metafile": "bad.emf"}}})", PageJson({})}));
    struct CCase
    {
        const char* format;
        const char* report;
        Strings more;
    };
    // 100,000 dpi would need far more memory than any page may have.
    const CCase cases[] = {
        {"PICTURE_PNG", "r.json", {"--set", "Resolution=100000"}},
        {"PICTURE_MULTITIFF", "r.json", {"--set", "Resolution=100000"}},
        {"PICTURE_MULTITIFF", "damaged.json", {}},
        {"PICTURE_EMF", "damaged.json", {}},
    };
    for (const CCase& test : cases)
    {
        // The program runs as its own process, which shows what a caller of the command line gets:
        // status 1, nothing on standard output and an empty folder.
        Strings words{BinaryPath("rvexport"), "export", test.report, "--format", test.format, "--output", "out/p.x"};
        words.insert(words.end(), test.more.begin(), test.more.end());
        const CCommandResult result = RunCommand(words);
        EXPECT_EQ(result.status, 1) << test.format << result.err;
        EXPECT_EQ(result.out, "") << test.format;
        EXPECT_THAT(List("out"), ElementsAre()) << test.format << " " << test.report;
    }
}

// Each page goes into the file as it comes: the memory that an export of twenty pages needs at its peak is that of
// two pages, where it once grew by the size of the file, a page at a time.
TEST_F(PictureExport, WritesAMultiPageTiffPageByPageWithoutHoldingThePages)
{
    // Returns the peak resident memory in kilobytes of one export run in a process of its own, so
    // that neither the test's memory nor an earlier run counts.
    const auto peakKilobytes = [&](int pages)
    {
        Write("r.json", NumberedPagesReport(pages));
        // The address sanitizer holds freed memory back for a while, which would count as growth: here it may not.
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        // The setting is appended, as the sanitizer lets a later value override an earlier one and
        // the caller's other options stay in force. An unset variable counts as empty.
        const std::string options = std::string(sanitizer ? sanitizer : "") + ":quarantine_size_mb=0";
        const CCommandResult result =
            RunCommand({"/usr/bin/env", "ASAN_OPTIONS=" + options, "/usr/bin/time", "-f", "peak %M",
                        BinaryPath("rvexport"), "export", "r.json", "--format", "PICTURE_MULTITIFF", "--output",
                        "out/all.tif", "--set", "Resolution=150", "--set", "Picture.BitsPerPixel=24"});
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_THAT(Describe({"all.tif"}), HasSubstr(" 150 " + std::to_string(pages) + "\n"));
        // The time program writes its line to standard error after whatever the exporter wrote
        // there, so the last "peak " is the right one; 5 is the length of that word and its blank.
        return std::stoll(result.err.substr(result.err.rfind("peak ") + 5));
    };
    // A page of 1240 × 1754 pixels in full colour is 6.5 MB in the file.
    const long long growth = peakKilobytes(20) - peakKilobytes(2);
    // Holding the pages would add 18 × 6.5 MB, about 117 MB, so the limit of 20 MB tells the two
    // behaviours apart with room for noise. Taking the difference cancels what the program needs
    // in any case.
    EXPECT_LT(growth, 20'000) << "kilobytes more for 18 more pages";
}

TEST_F(PictureExport, AsksForThePageInTheFormThatItWrites)
{
    struct CCase
    {
        const char* format;
        const char* crop;
        int answer;
    };
    // Cropping changes the request for JPEG and single TIFF pages to PNG, while BMP and the
    // multi-page TIFF ask for a bitmap even with the option on.
    const CCase cases[] = {
        {"PICTURE_BMP", "1", Delivery::Bitmap},       {"PICTURE_JPEG", "0", Delivery::JPEG},
        {"PICTURE_JPEG", "1", Delivery::PNG},         {"PICTURE_EMF", "0", Delivery::EnhancedMetafile},
        {"PICTURE_TIFF", "0", Delivery::Bitmap},      {"PICTURE_TIFF", "1", Delivery::PNG},
        {"PICTURE_MULTITIFF", "1", Delivery::Bitmap}, {"PICTURE_PNG", "0", Delivery::PNG},
    };
    for (const CCase& test : cases)
    {
        UseFormat(test.format);
        Set({{"Picture.CropFile", test.crop}});
        EXPECT_EQ(GetVerbosity(ObjectType::Page), test.answer) << test.format << test.crop;
        // The page is wanted as one whole picture, so single objects are not asked for.
        EXPECT_EQ(GetVerbosity(ObjectType::Text), Delivery::None);
    }
    // Starting at -1 proves that the call really stores the 0.
    std::intptr_t resolution = -1;
    EXPECT_EQ(m_pExporter->GetOption(RVXEXPORT_OPTION_DEVICERESOLUTION, &resolution), S_OK);
    EXPECT_EQ(resolution, 0) << "before the first export";
}

TEST_F(PictureExport, ReadsEachVersionOfItsOptions)
{
    // These two values are set beforehand because the V2.0 stream below does not contain them;
    // they must survive the loading.
    Set({{"Picture.CropFile", "1"}, {"Picture.CropFrameWidth", "9"}});
    EXPECT_EQ(LoadOptions({"***vornik PIC-Export-Options V2.0***", "300", "1", "50", "LZW", "60"}), S_OK);
    // The values are joined without separators: 300, 1, LZW, 1 and 9 read "3001LZW19".
    EXPECT_EQ(Get("Resolution") + Get("Picture.BitsPerPixel") + Get("TIFF.CompressionType") + Get("Picture.CropFile") +
                  Get("Picture.CropFrameWidth"),
              "3001LZW19")
        << "an old version leaves what it lacks";
    // A header of another exporter is no error, but its lines are ignored: the resolution stays
    // 300 and does not become 72.
    EXPECT_EQ(LoadOptions({"***vornik PDF-Export-Options V3.0***", "72"}), S_OK);
    EXPECT_EQ(Get("Resolution"), "300");
    // Saving writes the newest version, with the two crop values appended after those that V2.0
    // already had, so the earlier positions keep their meaning.
    EXPECT_THAT(SaveOptions(),
                ElementsAre("***vornik PIC-Export-Options V4.0***", "300", "1", "50", "LZW", "60", "1", "9"));
}

TEST_F(PictureExport, OptionsDialogsOfferWhatTheKindCanDo)
{
    UseFormat("PICTURE_BMP");
    Set({{"Picture.CropFile", "1"}, {"Picture.JPEGQuality", "40"}});
    // The handler has to be registered before OptionsDialog is called, since it plays the user
    // while that call runs.
    m_user.Expect(
        [](CDialog& dialog)
        {
            EXPECT_FALSE(dialog.Item(2676).IsShown());
            EXPECT_EQ(dialog.Item(103).items.size(), 4u);
            dialog.Dispatch({IDOK});
        });
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), S_OK);
    // Accepting the dialog for a kind without these choices puts them back: cropping from 1 to 0
    // and the quality from 40 to 100.
    EXPECT_EQ(Get("Picture.CropFile") + " " + Get("Picture.JPEGQuality"), "0 100");

    UseFormat("PICTURE_JPEG");
    m_user.Expect(
        [](CDialog& dialog)
        {
            EXPECT_THAT(dialog.Item(103).items, ElementsAre(u"Black and white (1 bit)", u"Full colour (24 bits)"));
            dialog.Dispatch({IDCANCEL});
        });
    // Cancelling is reported as E_FAIL, which a caller has to tell apart from S_OK.
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), E_FAIL);

    UseFormat("PICTURE_TIFF");
    // Without the JPEG feature the list of compressions has six entries, with ZIP at index 4 and
    // LZW at 5; the selections below depend on these positions.
    Set({{"Feature.JPEG.Encode", "False"}, {"Picture.BitsPerPixel", "32"}, {"TIFF.CompressionType", "None"}});
    m_user.Expect(
        [](CDialog& dialog)
        {
            EXPECT_EQ(dialog.Item(132).items.size(), 6u);
            EXPECT_EQ(dialog.Item(132).items[4], u"ZIP (Deflate)");
            EXPECT_EQ(dialog.Item(103).value, -1) << "32 bits are not offered";
            EXPECT_FALSE(dialog.Item(135).IsOperable()) << "no quality without compression";
            EXPECT_TRUE(dialog.Dispatch({132, 5}));
            EXPECT_FALSE(dialog.Item(135).IsOperable()) << "nor with LZW";
            EXPECT_TRUE(dialog.Dispatch({132, 4}));
            EXPECT_TRUE(dialog.Item(135).IsOperable());
            dialog.Dispatch({IDOK});
        });
    EXPECT_EQ(m_pExporter->OptionsDialog(nullptr), S_OK);
    // The stored depth of 32 matched no entry, and accepting the dialog without choosing one
    // stores 24.
    EXPECT_EQ(Get("TIFF.CompressionType") + " " + Get("Picture.BitsPerPixel"), "ZIP 24");
}
} // namespace
