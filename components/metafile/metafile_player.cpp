/*
 * Turns a metafile into calls on a back end, in millimetres from the corner of its frame. Play
 * settles the page size from the header, begins the page and hands the reader to a CPlayback,
 * which offers each record to its handlers in turn until one takes it. The handlers share one
 * graphics state and the cached m_transform, which has to be refreshed whenever the mapping
 * changes or a state is restored. Comments go their own way: links go to the back end, and others
 * may be replaced by records from the resolver.
 */
#include "components/metafile/metafile_player.h"

#include "components/metafile/emf_format.h"
#include "components/metafile/playback.h"
#include "platform/format.h"
#include "platform/little_endian.h"

#include <algorithm>
#include <cmath>

namespace
{
/// Deeper nesting of saved states, or of records that comments stand for, is a metafile built to exhaust memory.
constexpr std::size_t kDeepestSave = 4096;
constexpr int kDeepestComment = 4;

/// The longest side of a picture, in millimetres: 200 inches, the most that a PDF page holds.
constexpr double kLargestFrame = 5080;

// The frame counts hundredths of a millimetre and includes both edges, so 0 to 9999 is 100 mm
// wide.
CMetafileSize FrameSize(const CEmfHeader& header)
{
    const RECT& frame = header.frame;
    CMetafileSize size;
    if (frame.right > frame.left && frame.bottom > frame.top)
        size = {(double(frame.right) - frame.left + 1) / 100, (double(frame.bottom) - frame.top + 1) / 100};
    else
    {
        // A frame left empty: the bounds in device pixels tell the size.
        const RECT& bounds = header.bounds;
        // Pixels times millimetres per pixel: bounds from 0 to 99 on a device of 1000 pixels and
        // 250 mm give 100 * 250 / 1000 = 25 mm.
        size = {(double(bounds.right) - bounds.left + 1) * header.deviceWidthMm / header.deviceWidth,
                (double(bounds.bottom) - bounds.top + 1) * header.deviceHeightMm / header.deviceHeight};
    }
    // An empty metafile has bounds that end before they begin.
    if (!(size.width > 0) || !(size.height > 0))
        throw CMetafileError(u"The picture has no size: its frame and its bounds are empty.");
    // The comparisons are negated so that a NaN, for which each comparison is false, has already
    // failed the check above; an infinite size fails here.
    if (!(size.width <= kLargestFrame) || !(size.height <= kLargestFrame))
        throw CMetafileError(Format(u"The picture is %.0f × %.0f mm, larger than the %.0f mm that a page may have "
                                    u"each way.",
                                    size.width, size.height, kLargestFrame));
    return size;
}

/// Draws nothing, so that a metafile's records are read as a player reads them and nothing more is done.
class CNoBackend final : public IMetafileBackend
{
public:
    void BeginPage(double, double) override {}
    void SetClip(std::span<const CMetaPath>) override {}
    void Fill(const CMetaPath&, const CFillStyle&) override {}
    void Stroke(const CMetaPath&, const CStrokeStyle&) override {}
    CTextMetrics MeasureText(const CFontSpec&, CStringView) override { return {}; }
    void DrawText(const CTextRun&) override {}
    void DrawImage(const CMetaImage&, const CAffine&) override {}
    void EndPage() override {}
};
} // namespace

void CheckMetafile(CByteView emf)
{
    CNoBackend nothing;
    CMetafilePlayer(nothing).Play(emf);
}

CMetafileSize GetMetafileSize(CByteView emf)
{
    return FrameSize(CEmfReader(emf).GetHeader());
}

void CMetafilePlayer::Play(CByteView emf)
{
    CEmfReader reader(emf);
    // Measured before BeginPage, so that a picture without a usable size throws while the back end
    // has no page yet.
    const CMetafileSize size = FrameSize(reader.GetHeader());
    m_backend.BeginPage(size.width, size.height);
    CPlayback(m_backend, reader.GetHeader(), m_resolver).PlayAll(reader);
}

CPlayback::CPlayback(IMetafileBackend& backend, const CEmfHeader& header,
                     const CMetafilePlayer::CommentResolver& resolver)
    : m_backend(backend), m_header(header), m_resolver(resolver)
{
    // The header's count is only a claim: the clamp bounds the memory it can ask for and keeps at
    // least one entry.
    m_objects.resize(std::clamp<std::size_t>(header.handles, 1, kMostObjects));
    m_state.pen = Stock(StockObject::BlackPen);
    m_state.brush = Stock(StockObject::WhiteBrush);
    UpdateTransform();
}

void CPlayback::PlayAll(CEmfReader& reader, int depth)
{
    while (const std::optional<CEmfRecord> record = reader.Next())
        Play(*record, depth);
}

void CPlayback::Play(const CEmfRecord& record, int depth)
{
    if (record.GetType() == Emr::GdiComment)
        return PlayComment(record, depth);
    // A handler answers true when the record was its own, which ends the chain; a record that none
    // of them takes is passed over.
    PlayMapping(record) || PlaySavedState(record) || PlayAttribute(record) || PlayObject(record) || PlayShape(record) ||
        PlayPoly(record) || PlayPath(record) || PlayClip(record) || PlayBitmap(record) || PlayGradient(record) ||
        PlayText(record);
}

void CPlayback::PlayComment(const CEmfRecord& record, int depth)
{
    // Links are tested first, so they work without a resolver and at every depth.
    if (record.U32(8) >= kLinkCommentHeader && record.U32(12) == kLinkComment)
        return PlayLink(record);
    if (!m_resolver || depth >= kDeepestComment || record.U32(8) < 4 || record.U32(12) == kEmfPlusComment)
        return;
    const std::optional<CByteArray> replacement = m_resolver(record);
    if (!replacement)
        return;
    // The records that stand for the comment come without a header of their own.
    std::size_t position = 0;
    // Each size is checked against what is left, so position cannot pass the end and the unsigned
    // difference cannot wrap. A size of at least 8 keeps the loop moving; a tail shorter than 8
    // bytes is ignored.
    while (replacement->size() - position >= 8)
    {
        const CByteView rest = CByteView(*replacement).subspan(position);
        const std::uint32_t size = ReadLittleEndian<std::uint32_t>(rest, 4);
        if (size < 8 || size % 4 != 0 || size > rest.size())
            record.Fail(u"a replacement record that does not fit");
        // The comment's own offset goes along, as the replacement has no place in the file. The
        // greater depth stops replacements that contain comments from expanding without end.
        Play(CEmfRecord(ReadLittleEndian<std::uint32_t>(rest, 0), rest.first(size), record.GetOffset()), depth + 1);
        position += size;
    }
}

void CPlayback::PlayLink(const CEmfRecord& record)
{
    // A link that does not fit its record is left out, as an unknown comment would be.
    const std::uint32_t size = record.U32(8);
    if (size > record.GetSize() - 12)
        return;
    const RECT area = record.Rect(16);
    // The mask drops an odd last byte, leaving whole UTF-16 units: 7 bytes become 6, or 3 units.
    const CByteView address = record.GetBytes().subspan(12 + kLinkCommentHeader, (size - kLinkCommentHeader) & ~1U);
    CString text(address.size() / 2, u'\0');
    for (std::size_t unit = 0; unit < text.size(); ++unit)
        text[unit] = ReadLittleEndian<std::uint16_t>(address, 2 * unit);
    CMetaPath box;
    box.AddRectangle({double(area.left), double(area.top)}, {double(area.right), double(area.bottom)});
    // Moved to the page before its bounds are taken, so a rotated link gets the upright box around
    // it.
    box.Transform(m_transform);
    m_backend.AddLink(box.GetBounds(), text);
}

bool CPlayback::PlayMapping(const CEmfRecord& record)
{
    if (!m_state.mapping.Apply(record, CDeviceResolution::Of(m_header)))
        return false;
    UpdateTransform();
    return true;
}

bool CPlayback::PlaySavedState(const CEmfRecord& record)
{
    switch (record.GetType())
    {
    case Emr::SaveDC:
        if (m_savedStates.size() < kDeepestSave)
            m_savedStates.push_back(m_state);
        return true;
    case Emr::RestoreDC:
    {
        // A negative count goes back from the last saved state, a positive one names a state from the first.
        const std::int64_t given = record.I32(8), saved = std::int64_t(m_savedStates.size());
        // With three saved states, -1 gives back = 1 and restores index 2, while 1 gives back = 3
        // and restores index 0. The restored state and those saved after it are then dropped.
        const std::int64_t back = given < 0 ? -given : saved - given + 1;
        if (given == 0 || back < 1 || back > saved)
            return true;
        m_state = m_savedStates[std::size_t(saved - back)];
        m_savedStates.resize(std::size_t(saved - back));
        m_bClipChanged = true;
        // m_transform is not part of the saved state and has to follow the restored mapping.
        UpdateTransform();
        return true;
    }
    default:
        return false;
    }
}

bool CPlayback::PlayAttribute(const CEmfRecord& record)
{
    CGdiState& state = m_state;
    switch (record.GetType())
    {
    case Emr::SetBkMode:
        state.bkMode = record.I32(8);
        return true;
    case Emr::SetBkColor:
        state.bkColor = record.U32(8) & 0xFFFFFF;
        return true;
    case Emr::SetTextColor:
        state.textColor = record.U32(8) & 0xFFFFFF;
        return true;
    case Emr::SetTextAlign:
        state.textAlign = record.U32(8);
        return true;
    case Emr::SetPolyFillMode:
        state.polyFillMode = record.I32(8);
        return true;
    case Emr::SetArcDirection:
        state.arcDirection = record.I32(8);
        return true;
    case Emr::SetMiterLimit:
        state.miterLimit = std::clamp<double>(record.U32(8), 1, 100);
        return true;
    case Emr::SetTextJustification:
        state.justification = {record.I32(8), record.I32(12)};
        return true;
    case Emr::MoveToEx:
        state.position = {double(record.I32(8)), double(record.I32(12))};
        // The path takes page coordinates at once, so later mapping records do not move points
        // already in it.
        if (m_bInPath)
            m_path.MoveTo(ToPage(state.position));
        return true;
    default:
        return false;
    }
}

void CPlayback::UpdateTransform()
{
    m_transform = DeviceToPage().After(m_state.mapping.LogicalToDevice());
}

// With 0.25 mm to a pixel and a frame that starts at 500, or 5 mm, pixel 100 lands at 25 - 5 = 20
// mm.
CAffine CPlayback::DeviceToPage() const
{
    const double mmX = m_header.deviceWidthMm / m_header.deviceWidth;
    const double mmY = m_header.deviceHeightMm / m_header.deviceHeight;
    return {mmX, 0, 0, mmY, -(m_header.frame.left / 100.0), -(m_header.frame.top / 100.0)};
}

// The geometric mean of both directions: scales of 2 and 8 give 4. A mirrored mapping has a
// negative determinant, hence the absolute value.
double CPlayback::LogicalToPageScale() const
{
    return std::sqrt(std::abs(m_transform.Determinant()));
}
