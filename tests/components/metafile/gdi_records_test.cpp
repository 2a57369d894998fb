// Records that GDI writes and our own recorder does not: the player has to know them from the format alone.
#include "components/metafile/emf_format.h"
#include "components/metafile/emf_recorder.h"
#include "components/metafile/metafile_player.h"
#include "platform/little_endian.h"
#include "tests/components/metafile/drawing.h"

#include <cstring>
#include <gmock/gmock.h>

namespace
{
constexpr COLORREF kRed = RGB(255, 0, 0);

/// One record of 32-bit fields, or of fields of any width through `Raw`.
CByteArray Record(std::uint32_t type, std::initializer_list<std::int32_t> fields)
{
    CByteArray record;
    AppendLittleEndian(record, type);
    AppendLittleEndian(record, static_cast<std::uint32_t>(8 + 4 * fields.size()));
    for (const std::int32_t field : fields)
        AppendLittleEndian(record, field);
    return record;
}

CByteArray Raw(std::uint32_t type, const CByteArray& body)
{
    CByteArray record;
    AppendLittleEndian(record, type);
    AppendLittleEndian(record, static_cast<std::uint32_t>(8 + ((body.size() + 3) & ~std::size_t(3))));
    record.insert(record.end(), body.begin(), body.end());
    record.resize((record.size() + 3) & ~std::size_t(3));
    return record;
}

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
    const std::size_t end = emf.size() - 20;
    for (auto record = records.rbegin(); record != records.rend(); ++record)
        emf.insert(emf.begin() + end, record->begin(), record->end());
    WriteLittleEndian(emf, 48, static_cast<std::uint32_t>(emf.size()));
    return emf;
}

const CByteArray kRedBrush = Record(Emr::CreateBrushIndirect, {1, BrushStyle::Solid, kRed, 0});
const CByteArray kSelectRed = Record(Emr::SelectObject, {1});
const CByteArray kNoPen = Record(Emr::SelectObject, {std::int32_t(StockObject::Flag | StockObject::NullPen)});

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
        dib.resize(40, 0);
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
        for (const std::int32_t field : {0, 0, 108, 40, 148, std::int32_t(bitmap.size() - 40), 2, 2})
            AppendLittleEndian(body, field);
        body.insert(body.end(), bitmap.begin(), bitmap.end());
        return Raw(Emr::StretchBlt, body);
    };
    const auto region = [](std::int32_t mode, RECT rect)
    {
        CByteArray body;
        for (const std::int32_t field : {48, mode, 32, 1, 1, 16, rect.left, rect.top, rect.right, rect.bottom,
                                         rect.left, rect.top, rect.right, rect.bottom})
            AppendLittleEndian(body, field);
        return Raw(Emr::ExtSelectClipRgn, body);
    };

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
    for (int y = static_cast<int>(top * 10); y < bottom * 10; ++y)
    {
        for (int x = static_cast<int>(left * 10); x < right * 10; ++x)
        {
            if ((raster.pixels[static_cast<std::size_t>(y) * raster.width + x] & 0xFFFFFF) != 0xFFFFFF)
                return true;
        }
    }
    return false;
}

TEST(GdiRecords, ShowTheShortTextRecord)
{
    CByteArray font = Record(Emr::ExtCreateFontIndirectW, {1, -800, 0, 0, 0, 400, 0, 0});
    for (const char16_t letter : CStringView(u"Arial"))
        AppendLittleEndian<std::uint16_t>(font, letter);
    font.resize(8 + 4 + 92, 0);
    WriteLittleEndian<std::uint32_t>(font, 4, static_cast<std::uint32_t>(font.size()));
    // At (10 mm, 10 mm), no rectangle, eight-bit characters.
    CByteArray text = Record(Emr::SmallTextOut, {1000, 1000, 4, 0x300, 1, 0, 0});
    text.insert(text.end(), {'H', 'H', 'H', 'H'});
    WriteLittleEndian<std::uint32_t>(text, 4, static_cast<std::uint32_t>(text.size()));

    const CMetaImage raster = DrawInPixels(Metafile({font, Record(Emr::SelectObject, {1}), text}), 254);
    EXPECT_TRUE(HasInk(raster, 10, 10, 40, 18)) << "below the reference point, as the alignment to the top says";
    EXPECT_FALSE(HasInk(raster, 0, 0, 50, 9.5));
}
} // namespace
