// A logo that another program recorded as an enhanced metafile, in its own mapping, shows in every kind that can
// show a picture, wherever the kind puts it: in a page, a picture file, or a document's package.
#include "tests/components/metafile/records.h"
#include "tests/module/kinds.h"
#include "tests/support/export_test.h"

#include "components/metafile/emf_format.h"
#include "platform/little_endian.h"

#include <cmath>

namespace
{
/// A logo of 20 × 10 mm drawn in 1/100 mm through an anisotropic mapping onto a screen of 96 dpi: a red field
/// with a blue disc in its left half.
std::string ForeignLogo()
{
    return ForeignMetafile(2000, 1000, kScreen,
                           {
                               Record(Emr::SetMapMode, {MapMode::Anisotropic}),
                               Record(Emr::SetWindowExtEx, {2000, 1000}),
                               Record(Emr::SetViewportExtEx, {76, 38}),
                               Record(Emr::CreateBrushIndirect, {1, BrushStyle::Solid, 0x0000FF, 0}),
                               Record(Emr::SelectObject, {1}),
                               Record(Emr::SelectObject, {std::int32_t(StockObject::Flag | StockObject::NullPen)}),
                               Record(Emr::Rectangle, {0, 0, 2000, 1000}),
                               Record(Emr::CreateBrushIndirect, {2, BrushStyle::Solid, 0xFF0000, 0}),
                               Record(Emr::SelectObject, {2}),
                               Record(Emr::Ellipse, {200, 100, 1000, 900}),
                           });
}

/// Digs every picture out of the results (files, packages, MIME parts, RTF pictures, pages) and answers "found"
/// when one of them shows the red field and the blue disc.
constexpr const char* kFindLogo = R"(
import binascii, email, glob, io, os, re, subprocess, sys, tempfile, zipfile
from PIL import Image
work = tempfile.mkdtemp()
def shown(data):
    if data[:4] == b'%PDF' or b'<svg' in data[:400] or data[:4] in (b'\x01\x00\x00\x00', b'\xd7\xcd\xc6\x9a'):
        source = os.path.join(work, 'p%d' % len(os.listdir(work)))
        open(source, 'wb').write(data)
        if data[:4] == b'%PDF':
            subprocess.run(['pdftoppm', '-r', '72', '-png', source, source], check=True)
        elif b'<svg' in data[:400]:
            subprocess.run(['rsvg-convert', '-o', source + '-1.png', source], check=True)
        else:
            subprocess.run(['soffice', '--headless', '-env:UserInstallation=file://' + work + '/office',
                            '--convert-to', 'png', '--outdir', work, source], check=True, capture_output=True)
            os.rename(source + '.png', source + '-1.png')
        return [Image.open(page) for page in sorted(glob.glob(source + '-*.png'))]
    try:
        image = Image.open(io.BytesIO(data))
        image.seek(0)
        return [image]
    except Exception:
        return []
def parts(name, data):
    yield data
    if data[:2] == b'PK':
        with zipfile.ZipFile(io.BytesIO(data)) as package:
            for member in package.namelist():
                yield from parts(member, package.read(member))
        if name.endswith('.xps'):
            source = os.path.join(work, 'x%d.xps' % len(os.listdir(work)))
            open(source, 'wb').write(data)
            subprocess.run(['xpstopng', source, source], check=True)
            for page in glob.glob(source + '*.png'):
                yield open(page, 'rb').read()
    if b'Content-Transfer-Encoding: base64' in data[:100000]:
        for part in email.message_from_bytes(data).walk():
            if not part.is_multipart():
                yield part.get_payload(decode=True) or b''
    if data[:8] == b'\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1':
        # A compound file keeps its pictures whole among its records.
        for signature in (b'\x89PNG', b'\xff\xd8\xff'):
            yield from (data[found.start():] for found in re.finditer(re.escape(signature), data))
    if data[:5] == b'{\\rtf':
        for hexdigits in re.findall(rb'\\(?:pngblip|jpegblip|emfblip|wmetafile\d*)[^ ]*?\s+([0-9a-fA-F\s]+)\}', data):
            yield binascii.unhexlify(re.sub(rb'\s', b'', hexdigits))
def has_logo(image):
    pixels = image.convert('RGB').getdata()
    red = sum(1 for r, g, b in pixels if r > 200 and g < 80 and b < 80)
    blue = sum(1 for r, g, b in pixels if b > 200 and r < 80 and g < 80)
    return red > 20 and blue > 20
for path in glob.glob(sys.argv[1] + '/**', recursive=True):
    if os.path.isfile(path) and '/codebase/' not in path:
        for data in parts(path, open(path, 'rb').read()):
            if any(has_logo(image) for image in shown(data)):
                print('found')
                sys.exit(0)
print('missing')
)";

class MetafileLogo : public CExportTest, public testing::WithParamInterface<CKind>
{
protected:
    MetafileLogo() : CExportTest(GetParam().format) {}
};

/// The kinds that write text alone, or only tables, have no place for a picture.
bool ShowsPictures(const CKind& kind)
{
    return kind.format != "TXT" && kind.format != "TTY" && kind.format != "TXT_LAYOUT" && kind.format != "JQM";
}

TEST_P(MetafileLogo, ShowsWhereTheReportPutsIt)
{
    Write("logo.emf", ForeignLogo());
    const std::string logo = ObjectJson(5, {30, 30, 70, 50}, {}, R"("Engine": {"Picture": "logo.emf"}, "ID": 7)");
    const CExportOutcome outcome =
        Export(ReportJson({PageJson({logo, TextJson("Beside the logo", {80, 30, 180, 40})})}),
               "logo/r." + GetParam().extension);
    ASSERT_THAT(outcome, Succeeds());
    EXPECT_EQ(Python(kFindLogo, {Path("out/logo")}), ShowsPictures(GetParam()) ? "found\n" : "missing\n");
}

INSTANTIATE_TEST_SUITE_P(EveryKind, MetafileLogo, testing::ValuesIn(AllKinds()), KindName);
} // namespace

namespace
{
/// Where the red and the blue of a page lie, in twentieths of its width and height, seen through another program's
/// reader: "red left top right bottom blue left top right bottom".
constexpr const char* kFindColours = R"(
import glob, subprocess, sys
from PIL import Image
path = glob.glob(sys.argv[1] + '/p.*')[0]
if path.endswith('.svg'):
    subprocess.run(['rsvg-convert', '-d', '96', '-p', '96', '-o', path + '.png', path], check=True)
elif path.endswith('.pdf'):
    subprocess.run(['pdftoppm', '-r', '96', '-singlefile', '-png', path, path], check=True)
elif path.endswith('.xps'):
    subprocess.run(['xpstopng', '-r', '96', path, path], check=True, capture_output=True)
    path = glob.glob(path + '*.png')[0][:-4]
image = Image.open(path if path.endswith('.png') else path + '.png').convert('RGB')
width, height = image.size
pixels = image.load()
words = []
for name, wanted in (('red', (255, 0, 0)), ('blue', (0, 0, 255))):
    found = [(x, y) for y in range(height) for x in range(width)
             if max(abs(a - b) for a, b in zip(pixels[x, y], wanted)) < 60]
    box = (min(x for x, y in found) / width, min(y for x, y in found) / height,
           (max(x for x, y in found) + 1) / width, (max(y for x, y in found) + 1) / height) if found else ()
    words.append(name + ' ' + ' '.join('%d' % round(share * 20) for share in box))
print(' '.join(words))
)";

/// Red over the whole picture of 40 × 20 mm, and blue over the middle of its right half, in logical units that
/// run from `top` to `bottom`.
std::vector<CByteArray> RedAndBlue(std::vector<CByteArray> records, std::int32_t top, std::int32_t bottom)
{
    const std::int32_t quarter = (bottom - top) / 4;
    for (CByteArray record :
         {Record(Emr::CreateBrushIndirect, {1, BrushStyle::Solid, 0x0000FF, 0}), Record(Emr::SelectObject, {1}),
          Record(Emr::SelectObject, {std::int32_t(StockObject::Flag | StockObject::NullPen)}),
          Record(Emr::Rectangle, {0, top, 4000, bottom}),
          Record(Emr::CreateBrushIndirect, {2, BrushStyle::Solid, 0xFF0000, 0}), Record(Emr::SelectObject, {2}),
          Record(Emr::Rectangle, {2000, top + quarter, 4000, bottom - quarter})})
        records.push_back(std::move(record));
    return records;
}

struct CMappingCase
{
    const char* what;
    CDevice device;
    std::vector<CByteArray> records;
};

/// A page kind and the extension of its files.
using CPageKind = std::pair<const char*, const char*>;

/// A page as wide as its picture, which PDF then need not turn.
constexpr const char* kLandscapePage =
    R"({"Page": {"Standard Properties": {"Rect": [0, 0, 4000, 2000]}, "Engine": {"Metafile": "page.emf"}}})";

class ForeignPageMapping : public CExportTest, public testing::WithParamInterface<CPageKind>
{
protected:
    ForeignPageMapping() : CExportTest(GetParam().first) {}
};

// A drawing recorded in 1/100 mm sets a scalable mapping, then a window in its units and a viewport in the reference
// device's pixels; whichever way its axes run, the page shows it where its frame lies.
TEST_P(ForeignPageMapping, ShowsTheDrawingInsideItsFrame)
{
    // 40 × 20 mm in the pixels of each device.
    const CDevice oblong{4960, 3508, 210, 297}; // 600 dpi across and 300 dpi down
    const CMappingCase cases[] = {
        {"anisotropic, the window first", kScreen,
         RedAndBlue({Record(Emr::SetMapMode, {MapMode::Anisotropic}), Record(Emr::SetWindowExtEx, {4000, 2000}),
                     Record(Emr::SetViewportExtEx, {151, 76})},
                    0, 2000)},
        {"anisotropic on a printer, the viewport first", kPrinter,
         RedAndBlue({Record(Emr::SetMapMode, {MapMode::Anisotropic}), Record(Emr::SetViewportExtEx, {945, 472}),
                     Record(Emr::SetWindowExtEx, {4000, 2000})},
                    0, 2000)},
        {"isotropic, y growing upwards by the window", kScreen,
         RedAndBlue({Record(Emr::SetMapMode, {MapMode::Isotropic}), Record(Emr::SetWindowExtEx, {4000, -2000}),
                     Record(Emr::SetViewportExtEx, {151, 76}), Record(Emr::SetWindowOrgEx, {0, 2000})},
                    2000, 0)},
        {"isotropic on a printer, y growing upwards by the viewport", kPrinter,
         RedAndBlue({Record(Emr::SetMapMode, {MapMode::Isotropic}), Record(Emr::SetWindowExtEx, {4000, 2000}),
                     Record(Emr::SetViewportExtEx, {945, -472}), Record(Emr::SetWindowOrgEx, {0, 2000})},
                    2000, 0)},
        {"isotropic on a device whose pixels are twice as high as wide", oblong,
         RedAndBlue({Record(Emr::SetMapMode, {MapMode::Isotropic}), Record(Emr::SetWindowExtEx, {4000, 2000}),
                     Record(Emr::SetViewportExtEx, {945, 236})},
                    0, 2000)},
    };
    for (const CMappingCase& test : cases)
    {
        Write("page.emf", ForeignMetafile(4000, 2000, test.device, test.records));
        std::filesystem::remove_all(Path("out"));
        ASSERT_THAT(Export(ReportJson({kLandscapePage}), std::string("p.") + GetParam().second), Succeeds())
            << test.what;
        EXPECT_EQ(Python(kFindColours, {Path("out")}), "red 0 0 20 20 blue 10 5 20 15\n") << test.what;
    }
}

INSTANTIATE_TEST_SUITE_P(PageKinds, ForeignPageMapping,
                         testing::Values(CPageKind{"PICTURE_PNG", "png"}, CPageKind{"SVG", "svg"},
                                         CPageKind{"PDF", "pdf"}, CPageKind{"XPS", "xps"}),
                         [](const testing::TestParamInfo<CPageKind>& kind) { return std::string(kind.param.first); });
} // namespace
