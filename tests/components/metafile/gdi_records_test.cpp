// Records that GDI writes and our own recorder does not: the player has to know them from the format alone.
#include "components/metafile/emf_format.h"
#include "components/metafile/emf_recorder.h"
#include "components/metafile/metafile_player.h"
#include "platform/little_endian.h"
#include "tests/components/metafile/drawing.h"
#include "tests/components/metafile/records.h"

#include <cstring>
#include <gmock/gmock.h>
#include <string_view>

namespace
{
constexpr COLORREF kRed = RGB(255, 0, 0);

/// One record of fields of any width.
CByteArray Raw(std::uint32_t type, const CByteArray& body)
{
    CByteArray record;
    AppendLittleEndian(record, type);
    // The size counts the eight bytes of type and size plus the body rounded up to four. A body of
    // 5 bytes gives 8 + 8 = 16, and the resize below pads the 13 bytes written to the same 16 with
    // zeros.
    AppendLittleEndian(record, static_cast<std::uint32_t>(8 + ((body.size() + 3) & ~std::size_t(3))));
    record.insert(record.end(), body.begin(), body.end());
    record.resize((record.size() + 3) & ~std::size_t(3));
    return record;
}

// Carries a float's bit pattern through the integer fields that Record takes: 1.0f becomes
// 0x3F800000. A plain conversion would store the integer 1, which read back as a float is almost
// zero.
std::int32_t Bits(float value)
{
    std::int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

/// A 50 × 50 mm picture, 1/100 mm to the logical unit, with the records put in before its end.
CByteArray Metafile(const std::vector<CByteArray>& records)
{
    CByteArray emf = CEmfRecorder(5000, 5000).Finish();
    // The end record takes 20 bytes: type, size and three fields. New records go in front of it,
    // as playing stops there.
    const std::size_t end = emf.size() - 20;
    // Every insertion happens at the same offset and pushes the earlier ones back, hence the
    // reverse order: for A and B, first B goes in, then A before it.
    for (auto record = records.rbegin(); record != records.rend(); ++record)
        emf.insert(emf.begin() + end, record->begin(), record->end());
    // Offset 48 of the header holds the length of the whole metafile in bytes, which the
    // insertions have changed.
    WriteLittleEndian(emf, 48, static_cast<std::uint32_t>(emf.size()));
    return emf;
}

// The brush takes index 1 of the handle table and kSelectRed names that index, so the two belong
// together in this order. kNoPen names a stock object, marked by a flag bit instead of a table
// index; without it the default black pen would outline the shapes.
const CByteArray kRedBrush = Record(Emr::CreateBrushIndirect, {1, BrushStyle::Solid, kRed, 0});
const CByteArray kSelectRed = Record(Emr::SelectObject, {1});
const CByteArray kNoPen = Record(Emr::SelectObject, {std::int32_t(StockObject::Flag | StockObject::NullPen)});

// Records to play on a fresh white page, with points that must come out exactly red and others
// that must have stayed white. The points lie well off the edges, where smoothing could mix the
// colours.
struct CCase
{
    const char* what;
    std::vector<CByteArray> records;
    std::vector<std::pair<double, double>> red, white; ///< points in millimetres
};

TEST(GdiRecords, AreDrawnAsGdiDrawsThem)
{
    // A red square of 2 × 2 mm at the given centre, as a 16-bit polygon.
    const auto square16 = [](std::int16_t x, std::int16_t y)
    {
        CByteArray body;
        // The record starts with its bounds, here left at zero, followed by the number of points
        // and then the points as pairs of 16 bits. For the centre (1000, 1000) the corners run
        // from 900 to 1100, which is 9 to 11 mm.
        for (const std::int32_t bound : {0, 0, 0, 0})
            AppendLittleEndian(body, bound);
        AppendLittleEndian<std::uint32_t>(body, 4);
        for (const auto& [dx, dy] : {std::pair{-100, -100}, {100, -100}, {100, 100}, {-100, 100}})
        {
            AppendLittleEndian<std::int16_t>(body, static_cast<std::int16_t>(x + dx));
            AppendLittleEndian<std::int16_t>(body, static_cast<std::int16_t>(y + dy));
        }
        return Raw(Emr::Polygon16, body);
    };
    // A 2 × 2 red bitmap, bottom-up, 24 bits.
    const CByteArray bitmap = []
    {
        CByteArray dib;
        for (const std::int32_t field : {40, 2, 2})
            AppendLittleEndian(dib, field);
        AppendLittleEndian<std::uint16_t>(dib, 1);
        AppendLittleEndian<std::uint16_t>(dib, 24);
        // The header's other fields stay zero, which stands for uncompressed bits without a colour
        // table.
        dib.resize(40, 0);
        // Pixels are stored as blue, green, red. Two of them make 6 bytes, and a row is padded to
        // a multiple of four, hence the two zeros at its end.
        for (int row = 0; row < 2; ++row)
            dib.insert(dib.end(), {0, 0, 255, 0, 0, 255, 0, 0});
        return dib;
    }();
    const auto stretchBlt = [&](std::int32_t x, std::int32_t y, std::int32_t size)
    {
        CByteArray body;
        for (const std::int32_t field : {0, 0, 0, 0, x, y, size, size, std::int32_t(RasterOp::SrcCopy), 0, 0})
            AppendLittleEndian(body, field);
        for (const float value : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
            AppendLittleEndian(body, value);
        // Offsets count from the start of the record, type and size included: 8 bytes, then 44 +
        // 24 + 32 of fields put the header at 108. Its 40 bytes put the pixels at 148, and the
        // last two fields are the source's extents.
        for (const std::int32_t field : {0, 0, 108, 40, 148, std::int32_t(bitmap.size() - 40), 2, 2})
            AppendLittleEndian(body, field);
        body.insert(body.end(), bitmap.begin(), bitmap.end());
        return Raw(Emr::StretchBlt, body);
    };
    const auto region = [](std::int32_t mode, RECT rect)
    {
        CByteArray body;
        // 48 is the length of the region data: a header of 32 bytes and one rectangle of 16. The
        // rectangle appears twice, first as the bounds of the region, then as its only part.
        for (const std::int32_t field : {48, mode, 32, 1, 1, 16, rect.left, rect.top, rect.right, rect.bottom,
                                         rect.left, rect.top, rect.right, rect.bottom})
            AppendLittleEndian(body, field);
        return Raw(Emr::ExtSelectClipRgn, body);
    };

    // The transform maps (x, y) to (5000 - y, x), so the rectangle from (5, 10) to (15, 20) mm
    // lands between (30, 5) and (40, 15): (35, 10) is red and (10, 15), inside the untransformed
    // place, stays white. Both pies share box and radials, from three o'clock to twelve;
    // counter-clockwise this is the upper right quarter, clockwise the other three. The pattern
    // copy has zero offsets and sizes for its bitmap, as its operation needs no source.
    const CCase cases[] = {
        {"a 16-bit polygon", {kRedBrush, kSelectRed, kNoPen, square16(1000, 1000)}, {{10, 10}}, {{13, 10}}},
        {"a world transform that turns by 90 degrees about the origin and moves right",
         {kRedBrush, kSelectRed, kNoPen,
          Record(Emr::SetWorldTransform, {Bits(0), Bits(1), Bits(-1), Bits(0), Bits(5000), Bits(0)}),
          Record(Emr::Rectangle, {500, 1000, 1500, 2000})},
         {{35, 10}},
         {{10, 15}}},
        {"a pie from three to twelve o'clock, counter-clockwise",
         {kRedBrush, kSelectRed, kNoPen, Record(Emr::Pie, {1000, 1000, 3000, 3000, 3000, 2000, 2000, 1000})},
         {{25, 15}},
         {{15, 25}, {15, 15}, {25, 25}}},
        {"a clockwise pie from three to twelve o'clock",
         {kRedBrush, kSelectRed, kNoPen, Record(Emr::SetArcDirection, {2}),
          Record(Emr::Pie, {1000, 1000, 3000, 3000, 3000, 2000, 2000, 1000})},
         {{15, 25}, {15, 15}, {25, 25}},
         {{25, 15}}},
        {"a pattern copy without a bitmap fills with the brush",
         {kRedBrush, kSelectRed,
          Record(Emr::BitBlt,
                 {0, 0, 0,       0,       1000,    1000,    1000,    1000,    std::int32_t(RasterOp::PatCopy),
                  0, 0, Bits(1), Bits(0), Bits(0), Bits(1), Bits(0), Bits(0), 0,
                  0, 0, 0,       0,       0})},
         {{15, 15}},
         {{25, 15}}},
        {"a stretched bitmap", {stretchBlt(1000, 1000, 2000)}, {{11, 11}, {29, 29}}, {{31, 20}}},
        {"a path that becomes the clip",
         {kRedBrush, kSelectRed, kNoPen, Record(Emr::BeginPath, {}), Record(Emr::Ellipse, {1000, 1000, 3000, 3000}),
          Record(Emr::EndPath, {}), Record(Emr::SelectClipPath, {std::int32_t(RegionMode::Copy)}),
          Record(Emr::Rectangle, {0, 0, 5000, 5000})},
         {{20, 20}},
         {{11, 11}, {40, 40}}},
        {"a region in device pixels that excludes a corner",
         {kRedBrush, kSelectRed, kNoPen, region(RegionMode::Diff, {0, 0, 2500, 2500}),
          Record(Emr::Rectangle, {0, 0, 5000, 5000})},
         {{40, 40}, {10, 40}},
         {{10, 10}}},
    };
    for (const CCase& test : cases)
    {
        // ColorAt counts ten pixels to the millimetre, which holds at 254 dpi only; the 50 mm page
        // is then 500 pixels wide.
        const CMetaImage raster = DrawInPixels(Metafile(test.records), 254);
        for (const auto& [x, y] : test.red)
            EXPECT_EQ(ColorAt(raster, x, y), kRed) << test.what << " at " << x << ", " << y;
        for (const auto& [x, y] : test.white)
            EXPECT_EQ(ColorAt(raster, x, y), kWhite) << test.what << " at " << x << ", " << y;
    }
}

/// Whether anything but white lies in a box, in millimetres.
bool HasInk(const CMetaImage& raster, double left, double top, double right, double bottom)
{
    // The right and bottom edges are left out: a box down to 9.5 mm ends with row 94, one to 50 mm
    // with row 499. The indexing is unchecked, so the box has to lie within the raster.
    for (int y = static_cast<int>(top * 10); y < bottom * 10; ++y)
    {
        for (int x = static_cast<int>(left * 10); x < right * 10; ++x)
        {
            // The mask drops the top byte, so that only the colour decides.
            if ((raster.pixels[static_cast<std::size_t>(y) * raster.width + x] & 0xFFFFFF) != 0xFFFFFF)
                return true;
        }
    }
    return false;
}

/// A font of `height` logical units, the face padded to its 32 characters.
CByteArray Font(std::int32_t height, CStringView face)
{
    CByteArray font = Record(Emr::ExtCreateFontIndirectW, {1, height, 0, 0, 0, 400, 0, 0});
    for (const char16_t letter : face)
        AppendLittleEndian<std::uint16_t>(font, letter);
    // The font description has 92 bytes after type, size and index: 28 of numbers and 64 for the
    // face. The fields above end at byte 40, so the face fills 40 to 104 with zeros behind it. It
    // may have 31 units at most, or the closing zero is lost.
    font.resize(8 + 4 + 92, 0);
    // Record wrote the size of its own fields, 40 bytes. Left so, the next record would be sought
    // in the middle of the face name.
    WriteLittleEndian<std::uint32_t>(font, 4, static_cast<std::uint32_t>(font.size()));
    return font;
}

/// Eight-bit characters at (`x`, `y`), no rectangle, padded to whole fields.
CByteArray SmallText(std::int32_t x, std::int32_t y, std::string_view characters)
{
    // Without a rectangle the characters follow the seven fields directly, at byte 36. The count
    // is that of the characters alone: "H H H" states 5, while its record grows from 41 to 44
    // bytes by the padding.
    CByteArray text = Record(Emr::SmallTextOut, {x, y, static_cast<std::int32_t>(characters.size()), 0x300, 1, 0, 0});
    text.insert(text.end(), characters.begin(), characters.end());
    text.resize((text.size() + 3) & ~std::size_t(3), 0);
    WriteLittleEndian<std::uint32_t>(text, 4, static_cast<std::uint32_t>(text.size()));
    return text;
}

TEST(GdiRecords, ShowTheShortTextRecord)
{
    const CByteArray font = Font(-800, u"Arial");
    const CByteArray text = SmallText(1000, 1000, "HHHH"); // at (10 mm, 10 mm)

    const CMetaImage raster = DrawInPixels(Metafile({font, Record(Emr::SelectObject, {1}), text}), 254);
    // The reference point is at 10 mm and the letters are 8 mm high. Were it taken for the
    // baseline, they would stand above it and the check below would find them.
    EXPECT_TRUE(HasInk(raster, 10, 10, 40, 18)) << "below the reference point, as the alignment to the top says";
    EXPECT_FALSE(HasInk(raster, 0, 0, 50, 9.5));
}
} // namespace

namespace
{
/// An info header of `width` × `height` pixels, bottom-up, then its colour table.
CByteArray InfoHeader(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression,
                      std::initializer_list<std::uint32_t> colors = {})
{
    CByteArray info;
    for (const std::int32_t field : {40, width, height})
        AppendLittleEndian(info, field);
    AppendLittleEndian<std::uint16_t>(info, 1);
    AppendLittleEndian<std::uint16_t>(info, bits);
    AppendLittleEndian(info, compression);
    // The fields written so far end at byte 20. The zeros up to 32 cover the image size and the
    // resolutions, and put the colour count where the format expects it.
    info.resize(32, 0);
    // The count allows a table shorter than the bit depth permits: the run-length case has 8 bits
    // per pixel and a single colour.
    AppendLittleEndian<std::uint32_t>(info, static_cast<std::uint32_t>(colors.size()));
    AppendLittleEndian<std::uint32_t>(info, 0);
    for (const std::uint32_t color : colors)
        AppendLittleEndian(info, color); // 0x00RRGGBB, as a colour table stores it
    return info;
}

/// A StretchDIBits record that stretches the whole bitmap over the rectangle.
CByteArray StretchDibits(RECT to, std::int32_t width, std::int32_t height, const CByteArray& info,
                         const CByteArray& bits)
{
    CByteArray body(16, 0);
    // 80 is 8 bytes of type and size, 16 of bounds and 14 fields of 4. With the one colour of the
    // run-length case the info takes 44 bytes, and the bits begin at 124.
    const std::int32_t infoAt = 80, bitsAt = 80 + static_cast<std::int32_t>(info.size());
    for (const std::int32_t field :
         {to.left, to.top, 0, 0, width, height, infoAt, std::int32_t(info.size()), bitsAt, std::int32_t(bits.size()), 0,
          std::int32_t(RasterOp::SrcCopy), to.right - to.left, to.bottom - to.top})
        AppendLittleEndian(body, field);
    body.insert(body.end(), info.begin(), info.end());
    body.insert(body.end(), bits.begin(), bits.end());
    return Raw(Emr::StretchDIBits, body);
}

/// A transfer of the BitBlt family with a source of `width` × `height` pixels; `field40` is its raster operation,
/// blend function or transparent colour, and a mask follows for MaskBlt.
CByteArray Transfer(std::uint32_t type, RECT to, std::uint32_t field40, std::int32_t width, std::int32_t height,
                    const CByteArray& info, const CByteArray& bits, const CByteArray& mask = {})
{
    const bool isMask = type == Emr::MaskBlt;
    // The family shares the first 100 bytes. MaskBlt goes on with seven fields about its mask, 100
    // + 28 = 128; the others with the two extents of the source, 100 + 8 = 108. `field40` lies at
    // byte 40, behind type, size, bounds and destination.
    const std::int32_t infoAt = isMask ? 128 : 108, bitsAt = infoAt + std::int32_t(info.size());
    CByteArray body(16, 0);
    for (const std::int32_t field :
         {to.left, to.top, to.right - to.left, to.bottom - to.top, std::int32_t(field40), 0, 0})
        AppendLittleEndian(body, field);
    for (const float value : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
        AppendLittleEndian(body, value);
    for (const std::int32_t field : {0, 0, infoAt, std::int32_t(info.size()), bitsAt, std::int32_t(bits.size())})
        AppendLittleEndian(body, field);
    if (isMask)
    {
        // The mask comes after the picture. In the case below the info is at 128, its bits at 168,
        // the mask's info at 184 and, after 40 + 8 bytes of header and colours, the mask's bits at
        // 232. The insertions have to keep this order, or the offsets point at the wrong block.
        const std::int32_t maskAt = bitsAt + std::int32_t(bits.size());
        const CByteArray maskInfo = InfoHeader(width, height, 1, DibCompression::RGB, {0x000000, 0xFFFFFF});
        for (const std::int32_t field : {0, 0, 0, maskAt, std::int32_t(maskInfo.size()),
                                         maskAt + std::int32_t(maskInfo.size()), std::int32_t(mask.size())})
            AppendLittleEndian(body, field);
        body.insert(body.end(), info.begin(), info.end());
        body.insert(body.end(), bits.begin(), bits.end());
        body.insert(body.end(), maskInfo.begin(), maskInfo.end());
        body.insert(body.end(), mask.begin(), mask.end());
    }
    else
    {
        AppendLittleEndian(body, width);
        AppendLittleEndian(body, height);
        body.insert(body.end(), info.begin(), info.end());
        body.insert(body.end(), bits.begin(), bits.end());
    }
    return Raw(type, body);
}

/// Two pixels a row, 24 bits, bottom-up: red on the left, white on the right.
const CByteArray kRedWhiteBits = {0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};

struct CShade
{
    double x, y;
    COLORREF color;
};

// Unlike CCase, each point has a colour of its own, since these cases mix several on one page.
struct CForeignCase
{
    const char* what;
    std::vector<CByteArray> records;
    std::vector<CShade> expected;
};

TEST(GdiRecords, DrawWhatOtherProgramsRecord)
{
    // Purple is the middle between red and blue. Pink is the half-opaque red over white: 128 + 127
    // = 255 in red, 0 + 127 in green and blue.
    constexpr COLORREF kBlue = RGB(0, 0, 255), kPurple = RGB(128, 0, 128), kPink = RGB(255, 127, 127);
    // Covers the whole page in blue, so that pixels left out by a transfer show as blue and not as
    // the white of the page or the bitmap. The brush uses index 2, as index 1 belongs to the red
    // one.
    const CByteArray blueBackground[] = {Record(Emr::CreateBrushIndirect, {2, BrushStyle::Solid, kBlue, 0}),
                                         Record(Emr::SelectObject, {2}), kNoPen,
                                         Record(Emr::Rectangle, {0, 0, 5000, 5000})};
    const auto onBlue = [&](CByteArray record)
    {
        std::vector<CByteArray> records(std::begin(blueBackground), std::end(blueBackground));
        records.push_back(std::move(record));
        return records;
    };
    const auto vertex = [](CByteArray& body, std::int32_t x, std::int32_t y, COLORREF color)
    {
        AppendLittleEndian(body, x);
        AppendLittleEndian(body, y);
        // Gradient vertices have 16 bits to the channel, so the value moves to the high byte: 255
        // becomes 0xFF00. The fourth channel is alpha.
        for (const int channel : {GetRValue(color), GetGValue(color), GetBValue(color), 0})
            AppendLittleEndian<std::uint16_t>(body, static_cast<std::uint16_t>(channel << 8));
    };
    const CByteArray horizontalGradient = [&]
    {
        CByteArray body(16, 0);
        // Two vertices, one shape, and mode 0 for a rectangle shaded from left to right. The shape
        // is given at the end by the indices of its two opposite corners.
        for (const std::int32_t field : {2, 1, 0})
            AppendLittleEndian(body, field);
        vertex(body, 0, 0, kRed);
        vertex(body, 5000, 5000, kBlue);
        for (const std::int32_t corner : {0, 1})
            AppendLittleEndian(body, corner);
        return Raw(Emr::GradientFill, body);
    }();
    const CByteArray triangle = [&]
    {
        CByteArray body(16, 0);
        // Three vertices, one shape, and mode 2 for triangles. All corners are red, so the test is
        // about the area: (10, 10) lies inside the slanted edge from (50, 0) to (0, 50), (40, 40)
        // beyond it.
        for (const std::int32_t field : {3, 1, 2})
            AppendLittleEndian(body, field);
        vertex(body, 0, 0, kRed);
        vertex(body, 5000, 0, kRed);
        vertex(body, 0, 5000, kRed);
        for (const std::int32_t corner : {0, 1, 2})
            AppendLittleEndian(body, corner);
        return Raw(Emr::GradientFill, body);
    }();
    const CByteArray parallelogram = [&]
    {
        const CByteArray info = InfoHeader(2, 2, 24, DibCompression::RGB);
        CByteArray body(16, 0);
        // Three corners, upper left, upper right and lower left, fix the shape; the fourth follows
        // as (3000, 3000). Then come the origin and extents of the source.
        for (const std::int32_t field : {1000, 1000, 3000, 1000, 1000, 3000, 0, 0, 2, 2})
            AppendLittleEndian(body, field);
        for (const float value : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
            AppendLittleEndian(body, value);
        // The fields end at 8 + 16 + 40 + 24 + 52 = 140, where the info starts; the 16 bytes of
        // pixels follow at 180. The zeros after them say that there is no mask.
        for (const std::int32_t field : {0, 0, 140, 40, 180, 16, 0, 0, 0, 0, 0, 0, 0})
            AppendLittleEndian(body, field);
        body.insert(body.end(), info.begin(), info.end());
        body.insert(body.end(), kRedWhiteBits.begin(), kRedWhiteBits.end());
        return Raw(Emr::PlgBlt, body);
    }();
    const CByteArray redPng = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                               0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
                               0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x78,
                               0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xc9, 0xfe, 0x92,
                               0xef, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    // A red pixel with half of its opacity, premultiplied, as blending sources are.
    const CByteArray halfRed = {0, 0, 128, 128};

    // Two black outlines on the white page: around the middle, and around a blue square.
    const std::vector<CByteArray> outlined = {
        Record(Emr::CreatePen, {3, PenStyle::Solid, 40, 0, 0}),
        Record(Emr::SelectObject, {3}),
        Record(Emr::SelectObject, {std::int32_t(StockObject::Flag | StockObject::WhiteBrush)}),
        Record(Emr::Rectangle, {1000, 1000, 3000, 3000}),
        Record(Emr::CreateBrushIndirect, {2, BrushStyle::Solid, kBlue, 0}),
        Record(Emr::SelectObject, {2}),
        Record(Emr::Rectangle, {3500, 3500, 4500, 4500}),
        kRedBrush,
        kSelectRed,
    };
    const auto flood = [&](std::int32_t x, std::int32_t y, COLORREF color, std::int32_t mode)
    {
        // The shared scene ends by selecting the red brush, so the appended fill paints in red
        // whatever its `color` is: that only steers where the fill spreads.
        std::vector<CByteArray> records = outlined;
        records.push_back(Record(Emr::ExtFloodFill, {x, y, std::int32_t(color), mode}));
        return records;
    };
    // With kToBorder the colour names the border to stop at, and others are painted over: from (5,
    // 5) the fill runs around both squares up to their black outlines. With kSurface it names the
    // only colour to be replaced, so a start on white with blue given changes nothing.
    constexpr std::int32_t kToBorder = 0, kSurface = 1;

    // In the ignored-extent case the window stays 1 × 1, so a rectangle of one unit fills the 5000
    // × 5000 viewport; honoured, 10000 would shrink it to less than a pixel. The isotropic scales
    // would be 5 and 2.5; with 2.5 for both, the square ends at 25 mm and (40, 10) stays white.
    // The mask bytes 0x80 set the left pixel of each row, which is padded to four bytes. The
    // run-length bytes read: two pixels of colour 0, end of line, two more, end of bitmap.
    const CForeignCase cases[] = {
        {"a fill up to a border stays inside it",
         flood(2000, 2000, 0, kToBorder),
         {{20, 20, kRed}, {11, 11, kRed}, {5, 5, kWhite}, {40, 40, kBlue}}},
        {"a fill up to a border from outside fills around it",
         flood(500, 500, 0, kToBorder),
         {{5, 5, kRed}, {48, 48, kRed}, {33, 33, kRed}, {20, 20, kWhite}, {40, 40, kBlue}}},
        {"a fill that starts on its border fills nothing",
         flood(1000, 2000, 0, kToBorder),
         {{20, 20, kWhite}, {5, 5, kWhite}}},
        {"a fill of a surface covers only the joined pixels of its colour",
         flood(4000, 4000, kBlue, kSurface),
         {{40, 40, kRed}, {36, 36, kRed}, {20, 20, kWhite}, {5, 5, kWhite}}},
        {"a fill of a surface that starts on another colour fills nothing",
         flood(2000, 2000, kBlue, kSurface),
         {{20, 20, kWhite}, {40, 40, kBlue}}},
        {"window extents set before the anisotropic mode are GDI's to ignore",
         {kRedBrush, kSelectRed, kNoPen, Record(Emr::SetWindowExtEx, {10000, 10000}),
          Record(Emr::SetMapMode, {MapMode::Anisotropic}), Record(Emr::SetViewportExtEx, {5000, 5000}),
          Record(Emr::Rectangle, {0, 0, 1, 1})},
         {{40, 40, kRed}}},
        {"an isotropic mapping takes the smaller of the two scales",
         {kRedBrush, kSelectRed, kNoPen, Record(Emr::SetMapMode, {MapMode::Isotropic}),
          Record(Emr::SetWindowExtEx, {1000, 1000}), Record(Emr::SetViewportExtEx, {5000, 2500}),
          Record(Emr::Rectangle, {0, 0, 1000, 1000})},
         {{20, 20, kRed}, {40, 10, kWhite}}},
        {"a gradient along a rectangle", {horizontalGradient}, {{0.5, 25, kRed}, {49.5, 25, kBlue}, {25, 25, kPurple}}},
        {"a shaded triangle", {triangle}, {{10, 10, kRed}, {40, 40, kWhite}}},
        {"a transparent colour shows what lies below",
         onBlue(
             Transfer(Emr::TransparentBlt, {0, 0, 5000, 5000}, kWhite, 2, 2, InfoHeader(2, 2, 24, 0), kRedWhiteBits)),
         {{10, 25, kRed}, {40, 25, kBlue}}},
        {"a mask keeps the page where it is clear",
         onBlue(Transfer(Emr::MaskBlt, {0, 0, 5000, 5000}, RasterOp::SrcCopy | 0xAA000000u, 2, 2,
                         InfoHeader(2, 2, 24, 0), {0, 0, 255, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0},
                         {0x80, 0, 0, 0, 0x80, 0, 0, 0})),
         {{10, 25, kRed}, {40, 25, kBlue}}},
        {"a bitmap laid on a parallelogram", {parallelogram}, {{15, 15, kRed}, {40, 40, kWhite}, {5, 5, kWhite}}},
        {"run-length encoded bits",
         {StretchDibits({0, 0, 5000, 5000}, 2, 2, InfoHeader(2, 2, 8, DibCompression::RLE8, {0xFF0000}),
                        {2, 0, 0, 0, 2, 0, 0, 1})},
         {{10, 10, kRed}, {40, 40, kRed}}},
        {"a PNG picture as the bits",
         {StretchDibits({1000, 1000, 3000, 3000}, 1, 1, InfoHeader(1, 1, 0, DibCompression::Png), redPng)},
         {{20, 20, kRed}, {40, 40, kWhite}}},
        {"a blend at half opacity",
         {Transfer(Emr::AlphaBlend, {0, 0, 5000, 5000}, 0x01FF0000, 1, 1, InfoHeader(1, 1, 32, 0), halfRed)},
         {{25, 25, kPink}}},
    };
    for (const CForeignCase& test : cases)
    {
        const CMetaImage raster = DrawInPixels(Metafile(test.records), 254);
        for (const CShade& shade : test.expected)
        {
            const COLORREF found = ColorAt(raster, shade.x, shade.y);
            // Scaling, shading and blending may round differently, so each channel may be off by
            // up to 23. That still tells purple, with 128 in red and blue, from either end of the
            // gradient.
            const auto near = [&](int (*channel)(COLORREF))
            { return std::abs(channel(found) - channel(shade.color)) < 24; };
            EXPECT_TRUE(near(GetRValue) && near(GetGValue) && near(GetBValue))
                << test.what << " at " << shade.x << ", " << shade.y << ": " << std::hex << found;
        }
    }
}

TEST(GdiRecords, SpreadJustifiedTextOverItsBreaks)
{
    const std::vector<CByteArray> plain = {Font(-500, u"Liberation Sans"), Record(Emr::SelectObject, {1}),
                                           SmallText(500, 1000, "H H H")};
    std::vector<CByteArray> justified = plain;
    // Goes in just before the text, the last record, as it affects only text drawn after it. The
    // 3000 units are shared by the two spaces, 15 mm each, so the second letter moves by 15 mm and
    // the third by 30.
    justified.insert(justified.end() - 1, Record(Emr::SetTextJustification, {3000, 2}));

    const CMetaImage before = DrawInPixels(Metafile(plain), 254);
    // Shows that the unjustified line ends before 25 mm; otherwise the ink found near 44 mm below
    // would prove nothing.
    EXPECT_FALSE(HasInk(before, 25, 10, 50, 16));
    const CMetaImage raster = DrawInPixels(Metafile(justified), 254);
    EXPECT_TRUE(HasInk(raster, 44, 10, 50, 16)) << "the last letter 30 mm further right";
    EXPECT_FALSE(HasInk(raster, 10, 10, 20, 16)) << "the second letter moved on by 15 mm";
}
} // namespace

namespace
{
struct CHeaderCase
{
    const char* what;
    std::int32_t millimetresX, millimetresY; ///< of the reference device, in the fixed part
    std::uint32_t descriptionAt, pixelFormatAt;
    CByteArray afterFixedPart; ///< the header's bytes from offset 88 on
};

/// A red square from pixel 1 to pixel 40 of a 1024 × 768 pixel reference device, in a frame of 14.56 mm: as the
/// device is 270 mm wide, the square ends at 10.5 mm.
CByteArray SquareInDevicePixels(const CHeaderCase& test)
{
    CByteArray emf;
    for (const std::int32_t field : {1, 0, 1, 1, 54, 53, 0, 0, 1455, 1429})
        AppendLittleEndian(emf, field);
    AppendLittleEndian(emf, kEmfSignature);
    AppendLittleEndian(emf, kEmfVersion);
    for (const std::int32_t field : {0, 0, 2})
        AppendLittleEndian(emf, field); // bytes and records, completed below; two handles and the reserved field
    // Counted in UTF-16 units, not bytes, and equal to the length of the description in the test.
    // An offset of zero means no description, and then the length is zero too.
    const std::uint32_t descriptionLength = test.descriptionAt != 0 ? 16 : 0;
    for (const std::uint32_t field : {descriptionLength, test.descriptionAt, 0U})
        AppendLittleEndian(emf, field);
    for (const std::int32_t field : {1024, 768, test.millimetresX, test.millimetresY})
        AppendLittleEndian(emf, field);
    emf.insert(emf.end(), test.afterFixedPart.begin(), test.afterFixedPart.end());
    // Has to be done while `emf` holds the header alone, since offset 4 is the header record's own
    // size. The length of the whole metafile is set after the records are in.
    WriteLittleEndian<std::uint32_t>(emf, 4, static_cast<std::uint32_t>(emf.size()));
    for (const CByteArray& record :
         {kRedBrush, kSelectRed, kNoPen, Record(Emr::Rectangle, {1, 1, 40, 40}), Record(Emr::Eof, {0, 16, 20})})
        emf.insert(emf.end(), record.begin(), record.end());
    WriteLittleEndian<std::uint32_t>(emf, 48, static_cast<std::uint32_t>(emf.size()));
    // The header, the five records appended above, the end record among them, make six.
    WriteLittleEndian<std::uint32_t>(emf, 52, 6);
    return emf;
}

CByteArray Utf16(std::u16string_view text)
{
    CByteArray bytes;
    for (const char16_t unit : text)
        AppendLittleEndian<std::uint16_t>(bytes, unit);
    return bytes;
}

CByteArray Concatenated(std::initializer_list<CByteArray> parts)
{
    CByteArray bytes;
    for (const CByteArray& part : parts)
        bytes.insert(bytes.end(), part.begin(), part.end());
    return bytes;
}

// The header's extensions (the pixel format's place, the reference device in micrometres) come only in headers
// long enough to hold them; a description or a pixel format that begins sooner leaves them out.
TEST(GdiRecords, ReadTheHeaderFieldsThatAreThere)
{
    // The length is given because the text contains zeros: a view made from the literal alone
    // would stop after "Drawing". The 16 units are two names with a zero after each.
    const CByteArray description = Utf16(std::u16string_view(u"Drawing\0Picture\0", 16));
    const auto fields = [](std::initializer_list<std::int32_t> values)
    {
        CByteArray bytes;
        for (const std::int32_t value : values)
            AppendLittleEndian(bytes, value);
        return bytes;
    };
    const CByteArray pixelFormat = fields({0x00010028, 0x25, 0x18, 0, 0, 0, 0, 0, 0, 0});
    // Each case draws the same square if the right device size is used. In the first, the bytes at
    // 88 are text, and in the second those at 100, where the micrometres would be, are the pixel
    // format; both must fall back on 270 × 203 mm. In the third the millimetres are a useless 1 ×
    // 1, so only the micrometres give the right size. In the fourth the micrometres are 1 × 1 and
    // have to be ignored, because the description claims offset 20, before the fixed part ends at
    // 88.
    const CHeaderCase cases[] = {
        {"a description straight after the fixed part", 270, 203, 88, 0, description},
        {"a pixel format straight after the first extension", 270, 203, 0, 100,
         Concatenated({fields({40, 100, 0}), pixelFormat})},
        {"both extensions, then the description", 1, 1, 108, 0,
         Concatenated({fields({0, 0, 0, 270000, 203000}), description})},
        {"a description that claims a place inside the fixed part", 270, 203, 20, 0,
         Concatenated({fields({0, 0, 0, 1, 1}), description})},
    };
    for (const CHeaderCase& test : cases)
    {
        const CMetaImage raster = DrawInPixels(SquareInDevicePixels(test), 254);
        // The square ends at 40 × 270 / 1024, about 10.5 mm. Red at 10 and white at 12 hold both
        // edges between them, so a wrong device size shows up.
        EXPECT_EQ(ColorAt(raster, 5, 5), kRed) << test.what;
        EXPECT_EQ(ColorAt(raster, 10, 2), kRed) << test.what;
        EXPECT_EQ(ColorAt(raster, 12, 5), kWhite) << test.what;
        EXPECT_EQ(ColorAt(raster, 5, 12), kWhite) << test.what;
    }
}
} // namespace
