/*
 * Decides from an enhanced metafile's header whether its page is landscape, and can turn it by
 * exchanging fields in place. IsValid has to hold before the other two methods are called, because
 * they read at fixed offsets without checking the length.
 */
#include "page_exports/pdf/page_rotation.h"

#include "components/metafile/emf_reader.h"
#include "platform/little_endian.h"

#include <algorithm>

namespace
{
constexpr std::uint32_t kHeaderRecord = 1;
constexpr std::size_t kSizeOffset = 4, kFrameOffset = 24, kDeviceOffset = 72, kMillimetresOffset = 80,
                      kMicrometresOffset = 100;

void Swap(CByteArray& bytes, std::size_t first, std::size_t second)
{
    const auto a = ReadLittleEndian<std::int32_t>(bytes, first), b = ReadLittleEndian<std::int32_t>(bytes, second);
    WriteLittleEndian(std::span(bytes), first, b);
    WriteLittleEndian(std::span(bytes), second, a);
}
} // namespace

bool CEmfHeaderView::IsValid() const
{
    return m_bytes.size() >= kEmfHeaderFixedSize && HasEmfSignature(m_bytes);
}

bool CEmfHeaderView::IsLandscape() const
{
    // Read as double, so that the difference of two extreme coordinates cannot overflow 32 bits.
    const auto frame = [&](std::size_t field)
    { return double(ReadLittleEndian<std::int32_t>(m_bytes, kFrameOffset + 4 * field)); };
    const double width = frame(2) - frame(0), height = frame(3) - frame(1);
    return height != 0 && width / height > 1.0;
}

void CEmfHeaderView::SwapSides()
{
    // With left and top at 0, a frame of 21000 by 29700 becomes 29700 by 21000.
    Swap(m_bytes, kFrameOffset + 8, kFrameOffset + 12);
    Swap(m_bytes, kDeviceOffset, kDeviceOffset + 4);
    Swap(m_bytes, kMillimetresOffset, kMillimetresOffset + 4);
    // Where a description follows the fixed part at once, the bytes at the micrometres' place are its text.
    const std::size_t size =
        std::min<std::size_t>(ReadLittleEndian<std::uint32_t>(m_bytes, kSizeOffset), m_bytes.size());
    if (size >= kEmfHeaderMicrometresEnd &&
        GetHeaderFieldsEnd(CEmfRecord(kHeaderRecord, CByteView(m_bytes).first(size), 0)) >= kEmfHeaderMicrometresEnd)
        Swap(m_bytes, kMicrometresOffset, kMicrometresOffset + 4);
}
