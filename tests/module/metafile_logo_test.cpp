// A logo that another program recorded as an enhanced metafile, in its own mapping, shows in every kind that can
// show a picture, wherever the kind puts it: in a page, a picture file, or a document's package.
#include "tests/module/kinds.h"
#include "tests/support/export_test.h"

#include "components/metafile/emf_format.h"
#include "platform/little_endian.h"

namespace
{
CByteArray Record(std::uint32_t type, std::initializer_list<std::int32_t> fields)
{
    CByteArray record;
    AppendLittleEndian(record, type);
    AppendLittleEndian(record, static_cast<std::uint32_t>(8 + 4 * fields.size()));
    for (const std::int32_t field : fields)
        AppendLittleEndian(record, field);
    return record;
}

/// A logo of 20 × 10 mm drawn in 1/100 mm through an anisotropic mapping onto a screen of 96 dpi: a red field
/// with a blue disc in its left half.
std::string ForeignLogo()
{
    const std::vector<CByteArray> records = {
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
        Record(Emr::Eof, {0, 16, 20}),
    };
    CByteArray body;
    for (const CByteArray& record : records)
        body.insert(body.end(), record.begin(), record.end());
    CByteArray emf;
    AppendLittleEndian<std::uint32_t>(emf, Emr::Header);
    AppendLittleEndian<std::uint32_t>(emf, 108);
    for (const std::int32_t field : {0, 0, 75, 37, 0, 0, 1999, 999})
        AppendLittleEndian(emf, field);
    AppendLittleEndian(emf, kEmfSignature);
    AppendLittleEndian(emf, kEmfVersion);
    AppendLittleEndian(emf, static_cast<std::uint32_t>(108 + body.size()));
    AppendLittleEndian(emf, static_cast<std::uint32_t>(records.size() + 1));
    AppendLittleEndian<std::uint16_t>(emf, 3);
    AppendLittleEndian<std::uint16_t>(emf, 0);
    for (const std::int32_t field : {0, 0, 0, 1920, 1080, 508, 286, 0, 0, 0, 508000, 286000})
        AppendLittleEndian(emf, field);
    emf.insert(emf.end(), body.begin(), body.end());
    return {emf.begin(), emf.end()};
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
