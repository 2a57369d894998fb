/*
 * Records small metafiles with CEmfRecorder, lets the player draw them into a raster, and checks
 * single pixels or bands of the result. The tests record in hundredths of a millimetre and look up
 * colours in millimetres. Some overwrite bytes of a finished metafile, to see which damage is
 * refused with an exception and which records are passed over. The font test asks the text layout
 * directly, without a picture.
 */
#include "components/metafile/cairo/text_layout.h"
#include "components/metafile/emf_format.h"
#include "components/metafile/emf_recorder.h"
#include "components/metafile/metafile_player.h"
#include "platform/encoding.h"
#include "platform/little_endian.h"
#include "tests/components/metafile/drawing.h"

#include <gmock/gmock.h>
#include <set>

namespace
{
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

/// The picture at 254 dpi: ten pixels to the millimetre.
CMetaImage Draw(CByteView emf)
{
    return DrawInPixels(emf, 254);
}

/// The columns, in millimetres, that hold anything darker than light grey in a band of rows.
std::pair<double, double> InkColumns(const CMetaImage& raster, double topMm, double bottomMm)
{
    // A band without ink leaves these start values, so the result is {width / 10, 0}: its right
    // end lies left of its left end, and a width check on it fails.
    int first = raster.width, last = -1;
    for (int y = static_cast<int>(topMm * 10); y < static_cast<int>(bottomMm * 10); ++y)
    {
        for (int x = 0; x < raster.width; ++x)
        {
            if ((raster.pixels[static_cast<std::size_t>(y) * raster.width + x] & 0xFF) < 160)
                first = std::min(first, x), last = std::max(last, x);
        }
    }
    // One is added because last is the column that holds ink, not the one behind it: ink up to
    // column 699 ends at 70.0 mm.
    return {first / 10.0, (last + 1) / 10.0};
}

TEST(MetafilePlayer, DrawsRecordedShapesWhereTheyWereRecorded)
{
    CEmfRecorder recorder(5000, 3000); // 50 × 30 mm
    const std::uint32_t brush = recorder.CreateBrush(BrushStyle::Solid, kRed);
    recorder.SelectObject(brush);
    recorder.SelectObject(StockObject::Flag | StockObject::NullPen);
    recorder.Rectangle({1000, 1000, 2000, 2000});
    recorder.SelectObject(recorder.CreateBrush(BrushStyle::Solid, kBlue));
    recorder.Ellipse({3000, 500, 4000, 1500});
    const CMetaImage raster = Draw(recorder.Finish());

    ASSERT_EQ(raster.width, 500);
    ASSERT_EQ(raster.height, 300);
    EXPECT_EQ(ColorAt(raster, 15, 15), kRed);
    EXPECT_EQ(ColorAt(raster, 9, 15), kWhite);
    EXPECT_EQ(ColorAt(raster, 35, 10), kBlue);
    // The ellipse has its centre at (35, 10) and radii of 5 mm; this point is 4.5 mm off both
    // ways, and 0.9² + 0.9² = 1.62 is more than 1, so it lies outside.
    EXPECT_EQ(ColorAt(raster, 30.5, 5.5), kWhite) << "the ellipse's corner stays empty";
}

TEST(MetafilePlayer, FollowsMappingModesAndSavedStates)
{
    CEmfRecorder recorder(5000, 3000);
    recorder.SelectObject(StockObject::Flag | StockObject::NullPen);
    recorder.SelectObject(StockObject::Flag | StockObject::BlackBrush);
    recorder.SaveDC();
    // Tenths of a millimetre with y growing upwards, from the page's bottom left corner.
    recorder.SetMapMode(MapMode::LoMetric);
    // One hundred units are 10 mm, and the y of -100 lies below the origin, so the clip keeps the
    // square that holds the point (5, 5) and not (15, 5).
    recorder.IntersectClipRect({0, 0, 100, -100});
    recorder.Rectangle({0, -200, 200, 0}); // clipped to 10 × 10 mm
    recorder.RestoreDC();
    recorder.Rectangle({4000, 2000, 4500, 2500}); // in 1/100 mm again, unclipped
    const CMetaImage raster = Draw(recorder.Finish());

    EXPECT_EQ(ColorAt(raster, 5, 5), kBlack);
    EXPECT_EQ(ColorAt(raster, 15, 5), kWhite) << "outside the clip";
    EXPECT_EQ(ColorAt(raster, 42, 22), kBlack) << "after RestoreDC neither the mapping nor the clip is left";
}

TEST(MetafilePlayer, AlignsTextByItsReferencePointAndAdvances)
{
    CEmfRecorder recorder(8000, 3000);
    LOGFONT font;
    font.lfHeight = -500;
    font.lfFaceName = u"Liberation Sans";
    recorder.SelectObject(recorder.CreateFont(font));
    recorder.SetBkMode(kTransparentBackground);
    // The reference point is the right end of the baseline: four advances of 3 mm make 12 mm, so
    // the digits reach from 58 to 70 mm and stand above 12 mm.
    recorder.SetTextAlign(TextAlign::Right | TextAlign::Baseline);
    const std::int32_t advances[] = {300, 300, 300, 300};
    recorder.ExtTextOut({7000, 1200}, 0, {}, u"1234", advances);
    recorder.SetTextAlign(0);
    recorder.ExtTextOut({500, 1800}, 0, {}, u"日本語", {});
    const CMetaImage raster = Draw(recorder.Finish());

    const auto [left, right] = InkColumns(raster, 7, 12);
    EXPECT_NEAR(right, 70, 0.6) << "right-aligned text ends at its reference point";
    EXPECT_NEAR(left, 58, 0.8) << "and is as wide as its advances say";
    const auto [cjkLeft, cjkRight] = InkColumns(raster, 18, 23);
    EXPECT_GT(cjkRight - cjkLeft, 10) << "characters that Liberation Sans lacks come from another font";
}

TEST(TextLayout, FindsAFontForEveryScriptOfTheReports)
{
    CTextLayout layout;
    const CFontSpec arial{u"Arial", 3.5};
    for (const CStringView text : {u"Кабель монтажный", u"Μετρητής τάσης", u"精密轴承", u"Türgriff, 3\" <steel>",
                                   u"שלום עולם", u"مرحبا بالعالم", u"ภาษาไทย", u"हिन्दी भाषा", u"ኢትዮጵያ", u"😀🎉"})
        EXPECT_EQ(layout.CountUnknownGlyphs(arial, text), 0) << ToUtf8(text);
    EXPECT_EQ(layout.CountUnknownGlyphs(arial, u"\U000F0000"), 1) << "a private character has no font";
}

/// Cuts into a sound metafile in the ways that damaged files do.
CByteArray Damage(CByteArray emf, std::size_t offset, std::uint32_t value)
{
    // The metafile came in by value, so each case damages its own copy and the sound one stays
    // whole.
    WriteLittleEndian(emf, offset, value);
    return emf;
}

TEST(MetafilePlayer, RefusesDamagedMetafilesWithoutCrashing)
{
    CEmfRecorder recorder(1000, 1000);
    const POINT points[] = {{0, 0}, {500, 500}, {900, 100}};
    recorder.Polygon(points);
    const CByteArray sound = recorder.Finish();
    // The header takes 108 bytes. In the polygon record, type and size take 8 bytes and the bounds
    // 16, so the point count stands at 24.
    constexpr std::size_t kFirstRecord = 108, kPolygonCount = kFirstRecord + 24;

    struct CCase
    {
        const char* what;
        CByteArray bytes;
    };
    // Each case changes a single thing. Offset 40 holds the signature and 72 the device's width in
    // pixels; 60 bytes end inside the header. The size 0x7FFFFFF0 is a multiple of four, so it is
    // refused for its length alone. 0x40000000 points of four or eight bytes come to 0 in 32-bit
    // arithmetic, so a bounds check that multiplied in 32 bits would let them pass.
    const CCase cases[] = {
        {"cut short", CByteArray(sound.begin(), sound.begin() + 60)},
        {"no signature", Damage(sound, 40, 0)},
        {"a record larger than the file", Damage(sound, kFirstRecord + 4, 0x7FFFFFF0)},
        {"a record size that is no multiple of four", Damage(sound, kFirstRecord + 4, 30)},
        {"more points than the record holds", Damage(sound, kPolygonCount, 0x40000000)},
        {"no reference device", Damage(sound, 72, 0)},
    };
    for (const CCase& test : cases)
        EXPECT_THROW(Draw(test.bytes), CMetafileError) << test.what;
}

TEST(MetafilePlayer, PassesOverUnknownRecordsAndComments)
{
    CEmfRecorder recorder(1000, 1000);
    const std::uint8_t emfPlus[] = {0x45, 0x4D, 0x46, 0x2B, 1, 0x40, 0, 0};
    recorder.GdiComment(emfPlus);
    recorder.SelectObject(0x7FFF); // never created
    recorder.SelectObject(StockObject::Flag | StockObject::BlackBrush);
    recorder.Rectangle({0, 0, 1000, 1000});
    CByteArray emf = recorder.Finish();
    // Only the type is overwritten; the record keeps its size, by which the player finds the next
    // one.
    WriteLittleEndian<std::uint32_t>(emf, 108, 0x1234); // the comment becomes a record nobody knows
    EXPECT_EQ(ColorAt(Draw(emf), 5, 5), kBlack);
}

TEST(MetafilePlayer, HatchesNeighbouringShapesWithTheSameLines)
{
    // At 96 dpi the lines of a hatch are eight pixels apart, as GDI draws them: a falling line goes through every
    // pixel whose column less its row is a multiple of eight, on each shape alike, wherever the shape begins.
    CEmfRecorder recorder(6000, 3000);
    recorder.SelectObject(StockObject::Flag | StockObject::NullPen);
    recorder.SelectObject(recorder.CreateBrush(BrushStyle::Hatched, kRed, 2));
    recorder.Rectangle({0, 0, 3000, 3000});
    // At 96 dpi this shape begins about 113.4 pixels across and 4.9 down, so lines counted from
    // its own corner would miss the multiples of eight.
    recorder.Rectangle({3000, 130, 6000, 3000});
    const CMetaImage raster = DrawInPixels(recorder.Finish(), 96);
    for (const int row : {60, 80, 101})
    {
        std::set<int> offsets;
        for (int column = 0; column < raster.width; ++column)
        {
            const std::uint32_t pixel = raster.pixels[static_cast<std::size_t>(row) * raster.width + column];
            // Green is 0 in the red lines and 255 in the white between them. The remainder of a
            // negative number is negative in C++, hence the added 8: column 3 in row 60 gives -57,
            // then -1 and at last 7.
            if ((pixel >> 8 & 0xFF) < 100)
                offsets.insert(((column - row) % 8 + 8) % 8);
        }
        EXPECT_EQ(offsets, std::set<int>{0}) << "row " << row;
    }
}

TEST(MetafilePlayer, DrawsAPictureWiderThanASurfaceHoldsAndAllThatFollowsIt)
{
    // A blue bitmap of 40 000 × 2 pixels, far beyond the 32 767 that a drawing surface takes each way.
    constexpr std::int32_t kWidth = 40'000;
    CByteArray dib;
    for (const std::uint32_t value : {40u, std::uint32_t(kWidth), 2u})
        AppendLittleEndian(dib, value);
    AppendLittleEndian<std::uint16_t>(dib, 1);
    AppendLittleEndian<std::uint16_t>(dib, 24);
    dib.resize(40, 0);
    // The bytes of a pixel go blue, green, red. A row of 120,000 bytes is a multiple of four, so
    // it needs no padding.
    for (std::int32_t pixel = 0; pixel < 2 * kWidth; ++pixel)
        dib.insert(dib.end(), {0xFF, 0, 0});

    CEmfRecorder recorder(5000, 3000);
    recorder.StretchDIBits({0, 0, 5000, 1000}, dib, RasterOp::SrcCopy);
    // And once within a tenth of a pixel, which leaves too little of it for the surface to reckon with.
    recorder.StretchDIBits({0, 1500, 1, 1501}, dib, RasterOp::SrcCopy);
    recorder.SelectObject(StockObject::Flag | StockObject::NullPen);
    recorder.SelectObject(recorder.CreateBrush(BrushStyle::Solid, kRed));
    recorder.Rectangle({1000, 2000, 2000, 2900});
    const CMetaImage raster = Draw(recorder.Finish());
    EXPECT_EQ(ColorAt(raster, 25, 5), kBlue);
    EXPECT_EQ(ColorAt(raster, 15, 25), kRed);
}

TEST(MetafilePlayer, RefusesAPageTooLargeToAllocate)
{
    CEmfRecorder recorder(2'000'000, 2'000'000); // 20 m square
    const CByteArray emf = recorder.Finish();
    EXPECT_THROW(DrawInPixels(emf, 600), CException);
}
} // namespace
