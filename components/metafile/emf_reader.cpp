/*
 * Walks a metafile's bytes as a chain of records and gives bounds-checked access to their fields.
 * The CEmfReader constructor checks the signature, takes the header record through Next and copies
 * its fields, so a caller's first Next returns the record after the header. Records are views into
 * the caller's bytes, not copies. Any size or field that does not fit throws CMetafileError.
 */
#include "components/metafile/emf_reader.h"

#include "components/metafile/emf_format.h"
#include "platform/format.h"
#include "platform/little_endian.h"

#include <algorithm>
#include <optional>

void CEmfRecord::Fail(CStringView what) const
{
    throw CMetafileError(
        Format(u"damaged metafile: %s in the record of type %u at offset %d", what, m_nType, m_nOffset));
}

template <class Value>
Value CEmfRecord::Read(std::size_t offset) const
{
    // The offset is tested first because the unsigned subtraction would wrap if it lay beyond the
    // end.
    if (offset > m_bytes.size() || m_bytes.size() - offset < sizeof(Value))
        Fail(u"a field beyond the record's end");
    return ReadLittleEndian<Value>(m_bytes, offset);
}

// The template's body is visible only here, while the header's inline accessors are compiled
// elsewhere; each type they read needs an instantiation.
template std::uint32_t CEmfRecord::Read<std::uint32_t>(std::size_t) const;
template std::int32_t CEmfRecord::Read<std::int32_t>(std::size_t) const;
template std::uint16_t CEmfRecord::Read<std::uint16_t>(std::size_t) const;
template std::int16_t CEmfRecord::Read<std::int16_t>(std::size_t) const;
template std::uint8_t CEmfRecord::Read<std::uint8_t>(std::size_t) const;
template float CEmfRecord::Read<float>(std::size_t) const;

CByteView CEmfRecord::Span(std::size_t offset, std::uint64_t count, std::size_t itemSize) const
{
    // Dividing avoids the overflow that count * itemSize could cause. In a 20-byte record, 4-byte
    // items at offset 8 may number at most 3. The item size must not be 0.
    if (offset > m_bytes.size() || count > (m_bytes.size() - offset) / itemSize)
        Fail(u"a list beyond the record's end");
    return m_bytes.subspan(offset, static_cast<std::size_t>(count) * itemSize);
}

bool HasEmfSignature(CByteView bytes)
{
    constexpr std::size_t kSignatureAt = 40;
    return bytes.size() >= kSignatureAt + 4 && ReadLittleEndian<std::uint32_t>(bytes, 0) == Emr::Header &&
           ReadLittleEndian<std::uint32_t>(bytes, kSignatureAt) == kEmfSignature;
}

std::size_t GetHeaderFieldsEnd(const CEmfRecord& header)
{
    // A description or a pixel format may follow the fixed part at once: where one begins, the header's fields end.
    std::size_t end = header.GetSize();
    const auto endAt = [&](std::uint32_t length, std::uint32_t offset)
    {
        // An absent part has length 0 and is ignored. An offset inside the fixed part counts as
        // 88, so the end never falls below that for a full header.
        if (length != 0)
            end = std::min<std::size_t>(end, std::max<std::size_t>(offset, kEmfHeaderFixedSize));
    };
    endAt(header.U32(60), header.U32(64));
    // The pixel format's own length and offset exist only if the description did not begin before
    // byte 100.
    if (end >= kEmfHeaderPixelFormatEnd)
        endAt(header.U32(88), header.U32(92));
    return end;
}

CEmfReader::CEmfReader(CByteView bytes) : m_bytes(bytes)
{
    if (bytes.size() < kEmfHeaderFixedSize || !HasEmfSignature(bytes))
        throw CMetafileError(u"not an enhanced metafile");
    const std::optional<CEmfRecord> header = Next();
    if (!header || header->GetSize() < kEmfHeaderFixedSize)
        throw CMetafileError(u"damaged metafile: the header is too short");
    m_header.bounds = header->Rect(8);
    m_header.frame = header->Rect(24);
    m_header.handles = header->U16(56);
    m_header.deviceWidth = header->I32(72);
    m_header.deviceHeight = header->I32(76);
    m_header.deviceWidthMm = header->I32(80);
    m_header.deviceHeightMm = header->I32(84);
    // Micrometres are finer than the whole millimetres read above, and replace them only when both
    // are present and positive.
    if (GetHeaderFieldsEnd(*header) >= kEmfHeaderMicrometresEnd && header->I32(100) > 0 && header->I32(104) > 0)
    {
        m_header.deviceWidthMm = header->I32(100) / 1000.0;
        m_header.deviceHeightMm = header->I32(104) / 1000.0;
    }
    // PixelsPerMmX and PixelsPerMmY divide by these sizes, so zero must be refused here.
    if (m_header.deviceWidth <= 0 || m_header.deviceHeight <= 0 || m_header.deviceWidthMm <= 0 ||
        m_header.deviceHeightMm <= 0)
        throw CMetafileError(u"damaged metafile: the header has no reference device");
}

std::optional<CEmfRecord> CEmfReader::Next()
{
    constexpr std::size_t kSmallestRecord = 8;
    // The position never passes the end, so the subtraction cannot wrap. Fewer than 8 bytes left
    // over count as the end.
    if (m_bEnded || m_bytes.size() - m_nPosition < kSmallestRecord)
        return std::nullopt;
    const std::uint32_t type = ReadLittleEndian<std::uint32_t>(m_bytes, m_nPosition);
    const std::uint32_t size = ReadLittleEndian<std::uint32_t>(m_bytes, m_nPosition + 4);
    // The minimum size also guarantees progress: a size of 0 would return the same record forever.
    if (size < kSmallestRecord || size % 4 != 0 || size > m_bytes.size() - m_nPosition)
        throw CMetafileError(Format(u"damaged metafile: the record at offset %d has a size of %u", m_nPosition, size));
    CEmfRecord record(type, m_bytes.subspan(m_nPosition, size), m_nPosition);
    m_nPosition += size;
    m_bEnded = type == Emr::Eof;
    return record;
}
