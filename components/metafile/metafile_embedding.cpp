// Recording another metafile into this one, as playing it into the recorder's device context would: in a saved
// state, clipped to its rectangle, with its frame mapped onto that rectangle. Its records are copied, with three
// changes that keep them from touching the recording around them. Its mapping becomes one world transform,
// recomputed whenever its own mapping records change it; its objects move to indices of their own; and its
// regions, which count in device pixels, move to the recorder's device.
#include "components/metafile/device_mapping.h"
#include "components/metafile/emf_format.h"
#include "components/metafile/emf_recorder.h"
#include "components/metafile/metafile_player.h"
#include "platform/little_endian.h"

#include <cstring>
#include <set>

namespace
{
/// Where a record holds an object's index; 0 for records that hold none.
std::size_t ObjectIndexAt(std::uint32_t type)
{
    switch (type)
    {
    case Emr::SelectObject:
    case Emr::DeleteObject:
    case Emr::CreatePen:
    case Emr::CreateBrushIndirect:
    case Emr::ExtCreateFontIndirectW:
    case Emr::CreateMonoBrush:
    case Emr::CreateDIBPatternBrushPt:
    case Emr::ExtCreatePen:
    case Emr::SelectPalette:
    case Emr::CreatePalette:
    case Emr::SetPaletteEntries:
    case Emr::ResizePalette:
    case Emr::CreateColorSpace:
    case Emr::SetColorSpace:
    case Emr::DeleteColorSpace:
    case Emr::CreateColorSpaceW:
        return 8;
    case Emr::FillRgn:
    case Emr::FrameRgn:
        return 28;
    default:
        return 0;
    }
}

/// Where a record holds its region's size and the region itself; none for records without a region.
std::optional<std::pair<std::size_t, std::size_t>> RegionAt(std::uint32_t type)
{
    switch (type)
    {
    case Emr::ExtSelectClipRgn:
        return std::pair{8, 16};
    case Emr::FillRgn:
        return std::pair{24, 32};
    case Emr::FrameRgn:
        return std::pair{24, 40};
    case Emr::PaintRgn:
    case Emr::InvertRgn:
        return std::pair{24, 28};
    default:
        return std::nullopt;
    }
}

bool IsEmfPlus(const CEmfRecord& record)
{
    return record.GetType() == Emr::GdiComment && record.GetSize() >= 16 && record.U32(12) == kEmfPlusComment;
}

void Append(CByteArray& bytes, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    AppendLittleEndian(bytes, bits);
}

/// Moves the rectangles of a region, and its bounds, by an axis-aligned transform.
void MoveRegion(CByteArray& bytes, std::size_t at, std::size_t size, const CAffine& move)
{
    if (size < 32 || at + size > bytes.size())
        return;
    const std::uint32_t count = ReadLittleEndian<std::uint32_t>(bytes, at + 8);
    const auto moveRect = [&](std::size_t rect)
    {
        const auto side = [&](std::size_t offset)
        { return double(ReadLittleEndian<std::int32_t>(bytes, rect + offset)); };
        const CPointF a = move.Apply({side(0), side(4)}), b = move.Apply({side(8), side(12)});
        const std::int32_t moved[] = {ClampToInt(std::min(a.x, b.x)), ClampToInt(std::min(a.y, b.y)),
                                      ClampToInt(std::max(a.x, b.x)), ClampToInt(std::max(a.y, b.y))};
        for (std::size_t i = 0; i < 4; ++i)
            WriteLittleEndian(bytes, rect + 4 * i, moved[i]);
    };
    moveRect(at + 16);
    for (std::size_t i = 0; i < count && at + 32 + 16 * (i + 1) <= at + size; ++i)
        moveRect(at + 32 + 16 * i);
}
} // namespace

/// The state of the metafile being embedded, as the records walk through it.
struct CEmfRecorder::CEmbedding
{
    CDeviceResolution device;
    CAffine deviceToTarget; ///< its device pixels to the recorder's logical units
    CDeviceMapping around;  ///< the recorder's mapping, from its logical units to its device
    CDeviceMapping mapping;
    std::vector<CDeviceMapping> saved;
    std::uint32_t firstHandle = 0;
    std::set<std::uint32_t> liveHandles;
};

void CEmfRecorder::EmbedMetafile(const RECT& target, CByteView emf)
{
    CEmfReader reader(emf);
    const CEmfHeader& header = reader.GetHeader();
    const CMetafileSize size = GetMetafileSize(emf);
    CEmbedding embedding{CDeviceResolution::Of(header)};
    // Its device pixels to millimetres of its frame, then onto the target.
    const double scaleX = (double(target.right) - target.left) / size.width;
    const double scaleY = (double(target.bottom) - target.top) / size.height;
    embedding.deviceToTarget = {scaleX / embedding.device.PixelsPerMmX(),
                                0,
                                0,
                                scaleY / embedding.device.PixelsPerMmY(),
                                target.left - header.frame.left / 100.0 * scaleX,
                                target.top - header.frame.top / 100.0 * scaleY};
    embedding.firstHandle = m_nHandles;
    embedding.around = m_mapping;

    BeginEmbedding(target, embedding);
    while (const std::optional<CEmfRecord> record = reader.Next())
        EmbedRecord(*record, embedding);
    EndEmbedding(embedding);
}

void CEmfRecorder::BeginEmbedding(const RECT& target, CEmbedding& embedding)
{
    SaveDC();
    IntersectClipRect(target);
    AddEmptyRecord(Emr::SetMetaRgn);
    // It starts from a device context as it is made: the stock objects and the usual colours and modes.
    SelectObject(StockObject::Flag | StockObject::BlackPen);
    SelectObject(StockObject::Flag | StockObject::WhiteBrush);
    SelectObject(StockObject::Flag | StockObject::SystemFont);
    SetTextColor(kBlack);
    SetBkColor(kWhite);
    SetBkMode(kOpaqueBackground);
    SetTextAlign(0);
    SetPolyFillMode(kAlternateFill);
    AddValueRecord(Emr::SetArcDirection, 1);
    AddPairRecord(Emr::MoveToEx, 0, 0);
    SetWorldTransform(embedding.deviceToTarget.After(embedding.mapping.LogicalToDevice()));
}

void CEmfRecorder::EmbedRecord(const CEmfRecord& record, CEmbedding& embedding)
{
    const std::uint32_t type = record.GetType();
    if (type == Emr::Header || type == Emr::Eof || IsEmfPlus(record))
        return;
    if (IsMappingRecord(type))
    {
        embedding.mapping.Apply(record, embedding.device);
        SetWorldTransform(embedding.deviceToTarget.After(embedding.mapping.LogicalToDevice()));
        return;
    }
    if (type == Emr::SaveDC)
    {
        embedding.saved.push_back(embedding.mapping);
        SaveDC();
        return;
    }
    if (type == Emr::RestoreDC)
    {
        // Only as far back as its own states go: the state around it is not its to restore.
        const std::int64_t given = record.I32(8), saved = std::int64_t(embedding.saved.size());
        const std::int64_t back = given < 0 ? -given : saved - given + 1;
        if (given == 0 || back < 1 || back > saved)
            return;
        embedding.mapping = embedding.saved[std::size_t(saved - back)];
        embedding.saved.resize(std::size_t(saved - back));
        AddValueRecord(Emr::RestoreDC, static_cast<std::uint32_t>(-back));
        return;
    }

    const std::size_t at = ObjectIndexAt(type);
    const bool hasObject = at != 0 && at + 4 <= record.GetSize() && (record.U32(at) & StockObject::Flag) == 0;
    const std::uint64_t moved = hasObject ? std::uint64_t{embedding.firstHandle} + record.U32(at) : 0;
    // The format counts objects in 16 bits: what lies beyond cannot be recorded.
    if (moved >= kMostHandles)
        return;
    const std::size_t start = m_bytes.size();
    m_bytes.insert(m_bytes.end(), record.GetBytes().begin(), record.GetBytes().end());
    ++m_nRecords;
    if (hasObject)
    {
        const auto handle = static_cast<std::uint32_t>(moved);
        WriteLittleEndian(m_bytes, start + at, handle);
        m_nHandles = std::max(m_nHandles, handle + 1);
        if (type == Emr::DeleteObject || type == Emr::DeleteColorSpace)
            embedding.liveHandles.erase(handle);
        else if (type != Emr::SelectObject && type != Emr::SelectPalette && type != Emr::SetColorSpace &&
                 type != Emr::FillRgn && type != Emr::FrameRgn)
            embedding.liveHandles.insert(handle);
    }
    if (const auto region = RegionAt(type))
    {
        // From its device to the target, then to the recorder's device.
        const CAffine move = embedding.around.LogicalToDevice().After(embedding.deviceToTarget);
        MoveRegion(m_bytes, start + region->second, record.U32(region->first), move);
    }
}

void CEmfRecorder::EndEmbedding(CEmbedding& embedding)
{
    for (std::size_t open = embedding.saved.size(); open > 0; --open)
        RestoreDC();
    RestoreDC();
    m_mapping = embedding.around;
    // Its objects go with it, so that the next embedded metafile can take their indices.
    for (const std::uint32_t handle : embedding.liveHandles)
        AddValueRecord(Emr::DeleteObject, handle);
}

void CEmfRecorder::SetWorldTransform(const CAffine& transform)
{
    const std::size_t start = BeginRecord(Emr::SetWorldTransform);
    for (const double value : {transform.xx, transform.yx, transform.xy, transform.yy, transform.dx, transform.dy})
        Append(m_bytes, static_cast<float>(value));
    EndRecord(start);
}
