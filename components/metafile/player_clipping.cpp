// Clipping by rectangles, regions and paths.
#include "components/metafile/emf_format.h"
#include "components/metafile/playback.h"
#include "platform/little_endian.h"

#include <span>
#include <utility>

namespace
{
/// Larger than any page, for the outside of an excluded area.
constexpr double kEverywhere = 1e6;
} // namespace

// Sends the clip to the back end only when it has changed since the last call. The drawing methods
// run this just before each back end call, so any code that alters m_state.clip must also set
// m_bClipChanged, or the next drawing uses the old clip.
void CPlayback::ApplyClip()
{
    if (!m_bClipChanged)
        return;
    m_backend.SetClip(m_state.clip);
    m_bClipChanged = false;
}

CMetaPath CPlayback::RegionPath(const CEmfRecord& record, std::size_t offset, std::size_t size) const
{
    // A region header (its size, type, count, size of the rectangles, bounds), then its rectangles in device pixels.
    const CByteView data = record.Span(offset, size);
    if (data.size() < 32)
        record.Fail(u"a region without its header");
    const std::uint32_t count = ReadLittleEndian<std::uint32_t>(data, 8);
    const CByteView rects = record.Span(offset + 32, count, 16);
    const CAffine toPage = DeviceToPage();
    CMetaPath path;
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto side = [&](std::size_t at) { return double(ReadLittleEndian<std::int32_t>(rects, 16 * i + at)); };
        path.AddRectangle(toPage.Apply({side(0), side(4)}), toPage.Apply({side(8), side(12)}));
    }
    return path;
}

void CPlayback::Clip(std::uint32_t mode, std::optional<CMetaPath> area)
{
    // The clip is the meta region, which no clipping record undoes, and within it the areas that they choose.
    std::vector<CMetaPath>& clip = m_state.clip;
    const std::size_t fixed = m_state.metaClipSize;
    m_bClipChanged = true;
    if (!area)
    {
        // No area means no restriction: a copy drops the chosen areas and leaves just the meta
        // region, while the other modes leave the clip as it is.
        if (mode == RegionMode::Copy)
            clip.resize(fixed);
        return;
    }
    switch (mode)
    {
    case RegionMode::Copy:
        clip.resize(fixed);
        clip.push_back(std::move(*area));
        break;
    case RegionMode::And:
        clip.push_back(std::move(*area));
        break;
    case RegionMode::Diff:
    {
        // Under the even-odd rule a point inside a plain rectangle lies in two figures, the huge
        // one and the area, and is cut out; a point elsewhere lies in one and stays.
        CMetaPath outside;
        outside.AddRectangle({-kEverywhere, -kEverywhere}, {kEverywhere, kEverywhere});
        outside.Append(*area);
        outside.evenOdd = true;
        clip.push_back(std::move(outside));
        break;
    }
    default:
        // A union with everything is everything; with a single area it is both areas together.
        if (clip.size() == fixed + 1)
        {
            // With the even-odd rule the overlap of two areas would fall out of their union.
            clip.back().evenOdd = false;
            clip.back().Append(*area);
        }
    }
}

bool CPlayback::PlayClip(const CEmfRecord& record)
{
    switch (record.GetType())
    {
    case Emr::IntersectClipRect:
        Clip(RegionMode::And, RectPath(Normalise(record.Rect(8))));
        return true;
    case Emr::ExcludeClipRect:
        Clip(RegionMode::Diff, RectPath(Normalise(record.Rect(8))));
        return true;
    case Emr::ExtSelectClipRgn:
    {
        const std::uint32_t size = record.U32(8);
        Clip(record.U32(12), size == 0 ? std::nullopt : std::optional(RegionPath(record, 16, size)));
        return true;
    }
    case Emr::SetMetaRgn:
        // The areas chosen so far become the fixed front part of the list, which a later copy or
        // offset leaves alone. The clip itself stays the same, so the back end needs no update.
        m_state.metaClipSize = m_state.clip.size();
        return true;
    case Emr::SelectClipPath:
        m_path.evenOdd = m_state.polyFillMode != kWindingFill;
        Clip(record.U32(8), std::exchange(m_path, {}));
        return true;
    case Emr::OffsetClipRgn:
    {
        // Mapping both the origin and the offset and subtracting them removes the mapping's
        // translation. At a scale of 0.5 with the origin at 10, an offset of 4 maps to 12 and so
        // moves the areas by 2.
        const CPointF origin = ToPage(CPointF{0, 0}),
                      moved = ToPage(CPointF{double(record.I32(8)), double(record.I32(12))});
        for (CMetaPath& path : std::span(m_state.clip).subspan(m_state.metaClipSize))
            path.Transform({1, 0, 0, 1, moved.x - origin.x, moved.y - origin.y});
        m_bClipChanged = true;
        return true;
    }
    case Emr::FillRgn:
    case Emr::PaintRgn:
    {
        const bool isFill = record.GetType() == Emr::FillRgn;
        // A fill record holds its brush index at 28, which pushes the region to 32; a paint record
        // has no index and uses the selected brush.
        CMetaPath area = RegionPath(record, isFill ? 32 : 28, record.U32(24));
        if (!isFill)
            FillAndStroke(std::move(area), true, false);
        else if (const std::uint32_t index = record.U32(28); index < m_objects.size() || index & StockObject::Flag)
        {
            // A stock index lies outside the object table, so it skips the bounds test and loses
            // its flag before the lookup. An empty slot, a pen or a font paints nothing.
            const auto brush = index & StockObject::Flag ? Stock(index & ~StockObject::Flag) : m_objects[index];
            if (brush && std::holds_alternative<CGdiBrush>(*brush))
                FillWith(area, std::get<CGdiBrush>(*brush));
        }
        return true;
    }
    default:
        return false;
    }
}
