#include "components/metafile/metafile_player.h"

#include "components/metafile/emf_format.h"
#include "components/metafile/playback.h"
#include "platform/little_endian.h"

#include <cmath>

namespace
{
/// Deeper nesting of saved states, or of records that comments stand for, is a metafile built to exhaust memory.
constexpr std::size_t kDeepestSave = 4096;
constexpr int kDeepestComment = 4;

/// A transform that GDI would refuse, because it is not finite or squeezes everything into a line, is none.
std::optional<CAffine> ReadTransform(const CEmfRecord& record)
{
    const CAffine transform{record.F32(8),  record.F32(12), record.F32(16),
                            record.F32(20), record.F32(24), record.F32(28)};
    const double values[] = {transform.xx, transform.yx, transform.xy, transform.yy, transform.dx, transform.dy};
    if (!std::all_of(std::begin(values), std::end(values), [](double value) { return std::isfinite(value); }) ||
        transform.Determinant() == 0)
        return std::nullopt;
    return transform;
}

CMetafileSize FrameSize(const CEmfHeader& header)
{
    const RECT& frame = header.frame;
    if (frame.right > frame.left && frame.bottom > frame.top)
        return {(double(frame.right) - frame.left + 1) / 100, (double(frame.bottom) - frame.top + 1) / 100};
    // A frame left empty: the bounds in device pixels tell the size.
    const RECT& bounds = header.bounds;
    return {(double(bounds.right) - bounds.left + 1) * header.deviceWidthMm / header.deviceWidth,
            (double(bounds.bottom) - bounds.top + 1) * header.deviceHeightMm / header.deviceHeight};
}
} // namespace

CMetafileSize GetMetafileSize(CByteView emf)
{
    return FrameSize(CEmfReader(emf).GetHeader());
}

void CMetafilePlayer::Play(CByteView emf)
{
    CEmfReader reader(emf);
    const CMetafileSize size = FrameSize(reader.GetHeader());
    m_backend.BeginPage(size.width, size.height);
    CPlayback(m_backend, reader.GetHeader(), m_resolver).PlayAll(reader);
}

CPlayback::CPlayback(IMetafileBackend& backend, const CEmfHeader& header,
                     const CMetafilePlayer::CommentResolver& resolver)
    : m_backend(backend), m_header(header), m_resolver(resolver)
{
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
    PlayState(record) || PlayObject(record) || PlayShape(record) || PlayPoly(record) || PlayPath(record) ||
        PlayClip(record) || PlayBitmap(record) || PlayText(record);
}

void CPlayback::PlayComment(const CEmfRecord& record, int depth)
{
    if (record.U32(8) >= kLinkCommentHeader && record.U32(12) == kLinkComment)
        return PlayLink(record);
    if (!m_resolver || depth >= kDeepestComment || record.U32(8) < 4 || record.U32(12) == kEmfPlusComment)
        return;
    const std::optional<CByteArray> replacement = m_resolver(record);
    if (!replacement)
        return;
    // The records that stand for the comment come without a header of their own.
    std::size_t position = 0;
    while (replacement->size() - position >= 8)
    {
        const CByteView rest = CByteView(*replacement).subspan(position);
        const std::uint32_t size = ReadLittleEndian<std::uint32_t>(rest, 4);
        if (size < 8 || size % 4 != 0 || size > rest.size())
            record.Fail(u"a replacement record that does not fit");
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
    const CByteView address = record.GetBytes().subspan(12 + kLinkCommentHeader, (size - kLinkCommentHeader) & ~1U);
    CString text(address.size() / 2, u'\0');
    for (std::size_t unit = 0; unit < text.size(); ++unit)
        text[unit] = ReadLittleEndian<std::uint16_t>(address, 2 * unit);
    CMetaPath box;
    box.AddRectangle({double(area.left), double(area.top)}, {double(area.right), double(area.bottom)});
    box.Transform(m_transform);
    m_backend.AddLink(box.GetBounds(), text);
}

bool CPlayback::PlayState(const CEmfRecord& record)
{
    CGdiState& state = m_state;
    const auto pair = [&](std::size_t offset) {
        return CPointF{double(record.I32(offset)), double(record.I32(offset + 4))};
    };
    switch (record.GetType())
    {
    case Emr::SetMapMode:
        state.mapMode = record.I32(8);
        break;
    case Emr::SetWindowExtEx:
        state.windowExt = pair(8);
        break;
    case Emr::SetWindowOrgEx:
        state.windowOrg = pair(8);
        break;
    case Emr::SetViewportExtEx:
        state.viewportExt = pair(8);
        break;
    case Emr::SetViewportOrgEx:
        state.viewportOrg = pair(8);
        break;
    case Emr::ScaleViewportExtEx:
    case Emr::ScaleWindowExtEx:
    {
        CPointF& extent = record.GetType() == Emr::ScaleViewportExtEx ? state.viewportExt : state.windowExt;
        const double xDenominator = record.I32(12), yDenominator = record.I32(20);
        if (xDenominator != 0 && yDenominator != 0)
            extent = {extent.x * record.I32(8) / xDenominator, extent.y * record.I32(16) / yDenominator};
        break;
    }
    case Emr::SetWorldTransform:
        if (const std::optional<CAffine> given = ReadTransform(record))
            state.world = *given;
        break;
    case Emr::ModifyWorldTransform:
    {
        const std::optional<CAffine> read = ReadTransform(record);
        if (!read)
            return true;
        const CAffine& given = *read;
        switch (record.U32(32))
        {
        case 1:
            state.world = {};
            break;
        case 2: // the given transform first, then the present one
            state.world = state.world.After(given);
            break;
        case 3:
            state.world = given.After(state.world);
            break;
        case 4:
            state.world = given;
            break;
        }
        break;
    }
    case Emr::SaveDC:
        if (m_savedStates.size() < kDeepestSave)
            m_savedStates.push_back(m_state);
        return true;
    case Emr::RestoreDC:
    {
        const std::int32_t relative = record.I32(8);
        const std::size_t back = relative < 0 ? std::size_t(-std::int64_t(relative)) : 0;
        if (back == 0 || back > m_savedStates.size())
            return true;
        m_state = m_savedStates[m_savedStates.size() - back];
        m_savedStates.resize(m_savedStates.size() - back);
        m_bClipChanged = true;
        break;
    }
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
    case Emr::MoveToEx:
        state.position = pair(8);
        if (m_bInPath)
            m_path.MoveTo(ToPage(state.position));
        return true;
    default:
        return false;
    }
    UpdateTransform();
    return true;
}

void CPlayback::UpdateTransform()
{
    const CGdiState& state = m_state;
    CPointF windowExt = state.windowExt, viewportExt = state.viewportExt;
    const double unitX = m_header.deviceWidth / m_header.deviceWidthMm; // device pixels per millimetre
    const double unitY = m_header.deviceHeight / m_header.deviceHeightMm;
    const auto fixed = [&](double millimetres)
    {
        windowExt = {1, 1};
        viewportExt = {unitX * millimetres, -unitY * millimetres};
    };
    switch (state.mapMode)
    {
    case MapMode::LoMetric:
        fixed(0.1);
        break;
    case MapMode::HiMetric:
        fixed(0.01);
        break;
    case MapMode::LoEnglish:
        fixed(0.254);
        break;
    case MapMode::HiEnglish:
        fixed(0.0254);
        break;
    case MapMode::Twips:
        fixed(25.4 / 1440);
        break;
    case MapMode::Isotropic:
    case MapMode::Anisotropic:
        if (windowExt.x == 0 || windowExt.y == 0)
            windowExt = {1, 1};
        if (state.mapMode == MapMode::Isotropic)
        {
            // Both axes take the smaller scale, each keeping its own direction.
            const double scale = std::min(std::abs(viewportExt.x / windowExt.x), std::abs(viewportExt.y / windowExt.y));
            viewportExt = {std::copysign(scale * windowExt.x, viewportExt.x * windowExt.x),
                           std::copysign(scale * windowExt.y, viewportExt.y * windowExt.y)};
        }
        break;
    default:
        windowExt = viewportExt = {1, 1};
    }
    const double sx = viewportExt.x / windowExt.x, sy = viewportExt.y / windowExt.y;
    const CAffine pageToDevice{
        sx, 0, 0, sy, state.viewportOrg.x - state.windowOrg.x * sx, state.viewportOrg.y - state.windowOrg.y * sy};
    m_transform = DeviceToPage().After(pageToDevice.After(state.world));
}

CAffine CPlayback::DeviceToPage() const
{
    const double mmX = m_header.deviceWidthMm / m_header.deviceWidth;
    const double mmY = m_header.deviceHeightMm / m_header.deviceHeight;
    return {mmX, 0, 0, mmY, -(m_header.frame.left / 100.0), -(m_header.frame.top / 100.0)};
}

double CPlayback::LogicalToPageScale() const
{
    return std::sqrt(std::abs(m_transform.Determinant()));
}
