/*
 * Feeds damaged metafiles to the player and is content when each is either played or refused with
 * a CException. ManyRecords builds one sound metafile; the first test overwrites a few bytes or
 * fields in a copy of it, the second plays ever longer beginnings of it. Both go through PlayOn,
 * which swallows CException alone. Nothing looks at the drawing: another exception or a crash is
 * what fails a run.
 */
#include "components/metafile/cairo/cairo_backend.h"
#include "components/metafile/emf_format.h"
#include "components/metafile/emf_recorder.h"
#include "components/metafile/metafile_player.h"
#include "components/metafile/svg_backend.h"
#include "platform/little_endian.h"

#include <gmock/gmock.h>
#include <random>

namespace
{
/// A metafile with a record of nearly every kind that the player knows, bitmaps and paths included.
CByteArray ManyRecords()
{
    CEmfRecorder recorder(2000, 1500);
    // The mode comes before the extents, since GDI ignores extents set in a fixed mode. A window
    // of 200 × 150 on a viewport of 2000 × 1500 then makes one logical unit ten device units.
    recorder.SetMapMode(MapMode::Anisotropic);
    recorder.SetWindowExt(200, 150);
    recorder.SetViewportExt(2000, 1500);
    recorder.SaveDC();
    recorder.SelectObject(recorder.CreateBrush(BrushStyle::Hatched, RGB(0, 128, 0), 5));
    recorder.SelectObject(recorder.CreatePen(PenStyle::Dash, 0, RGB(200, 0, 0)));
    const POINT points[] = {{10, 10}, {60, 20}, {40, 70}, {5, 40}};
    recorder.Polygon(points);
    recorder.PolyBezier(std::span(points).first(4));
    recorder.RoundRect({80, 10, 150, 60}, 20, 20);
    recorder.IntersectClipRect({0, 0, 190, 140});
    recorder.Ellipse({100, 80, 190, 140});
    const CByteArray dib = [&]
    {
        CByteArray bits;
        for (const std::uint32_t value : {40u, 2u, 2u})
            AppendLittleEndian(bits, value);
        AppendLittleEndian<std::uint16_t>(bits, 1);
        AppendLittleEndian<std::uint16_t>(bits, 24);
        bits.resize(40 + 16, 0x7F);
        return bits;
    }();
    recorder.StretchDIBits({10, 90, 60, 140}, dib, RasterOp::SrcCopy);
    LOGFONT font;
    font.lfHeight = -12;
    font.lfEscapement = 300;
    font.lfFaceName = u"Liberation Serif";
    recorder.SelectObject(recorder.CreateFont(font));
    recorder.SetTextAlign(TextAlign::Center | TextAlign::Bottom);
    recorder.SetBkMode(kOpaqueBackground);
    const std::int32_t advances[] = {7, 7, 7};
    recorder.ExtTextOut({100, 75}, TextOption::Clipped | TextOption::Opaque, {70, 60, 130, 80}, u"A€z", advances);
    recorder.RestoreDC();
    recorder.MoveTo({0, 0});
    recorder.LineTo({199, 149});
    return recorder.Finish();
}

void PlayOn(IMetafileBackend& backend, CByteView emf)
{
    try
    {
        CMetafilePlayer(backend).Play(emf);
    }
    catch (const CException&)
    {
        // A damaged metafile is a failure with a message; anything else, or a crash, is a fault.
    }
}

TEST(DamagedMetafile, IsRefusedOrPlayedButNeverCrashes)
{
    const CByteArray sound = ManyRecords();
    // The fixed seed and plain remainders give the same damage on each run, so a failing round can
    // be repeated.
    std::mt19937 random(4711);
    for (int round = 0; round < 3000; ++round)
    {
        CByteArray emf = sound;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int change = 0; change < changes; ++change)
        {
            // Past the header's fields that every reader checks first; sizes and counts are the likely victims.
            const std::size_t at = 88 + random() % (emf.size() - 92);
            switch (random() % 3)
            {
            case 0:
                emf[at] = static_cast<std::uint8_t>(random());
                break;
            case 1:
                // Rounded down to a multiple of four to hit a whole field. `at` is at most size -
                // 5, so the four bytes end inside the array.
                WriteLittleEndian<std::uint32_t>(emf, at & ~std::size_t(3), static_cast<std::uint32_t>(random()));
                break;
            default:
                // From 0xFFFFFFF0 to 0xFFFFFFFF: a size or count so close to the top that adding
                // 16 to it wraps around in 32 bits.
                WriteLittleEndian<std::uint32_t>(emf, at & ~std::size_t(3), 0xFFFFFFF0u + random() % 16);
            }
        }
        if (round % 2 == 0)
        {
            PlayOn(*CCairoBackend::Create(50), emf);
        }
        else
        {
            std::string svg;
            PlayOn(*CreateSvgBackend([&svg](std::string_view bytes) { svg += bytes; }), emf);
        }
    }
}

TEST(DamagedMetafile, CutShortAnywhereIsRefusedOrPlayed)
{
    const CByteArray sound = ManyRecords();
    // Begins with an empty view and stops before the full length, so each piece played lacks at
    // least its last bytes.
    for (std::size_t length = 0; length < sound.size(); length += 4)
    {
        PlayOn(*CCairoBackend::Create(50), CByteView(sound).first(length));
    }
}
} // namespace
