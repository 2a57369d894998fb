// Reads an enhanced metafile without trusting it: every field is checked against the bytes that hold it.
#pragma once

#include "platform/errors.h"
#include "platform/types.h"

#include <optional>

/// A damaged metafile. The message names the offset of the record at fault.
class CMetafileError : public CException
{
public:
    using CException::CException;
};

/// One record: its type and all of its bytes, the type and size fields included.
class CEmfRecord
{
public:
    CEmfRecord(std::uint32_t type, CByteView bytes, std::size_t offset)
        : m_nType(type), m_bytes(bytes), m_nOffset(offset)
    {
    }

    std::uint32_t GetType() const { return m_nType; }
    std::size_t GetSize() const { return m_bytes.size(); }
    std::size_t GetOffset() const { return m_nOffset; }
    CByteView GetBytes() const { return m_bytes; }

    /// Throw CMetafileError when the field lies outside the record.
    std::uint32_t U32(std::size_t offset) const { return Read<std::uint32_t>(offset); }
    std::int32_t I32(std::size_t offset) const { return Read<std::int32_t>(offset); }
    std::uint16_t U16(std::size_t offset) const { return Read<std::uint16_t>(offset); }
    std::uint8_t U8(std::size_t offset) const { return Read<std::uint8_t>(offset); }
    float F32(std::size_t offset) const { return Read<float>(offset); }
    RECT Rect(std::size_t offset) const { return {I32(offset), I32(offset + 4), I32(offset + 8), I32(offset + 12)}; }
    POINT Point(std::size_t offset) const { return {I32(offset), I32(offset + 4)}; }

    /// `count` items of `itemSize` bytes at `offset`, all inside the record.
    CByteView Span(std::size_t offset, std::uint64_t count, std::size_t itemSize = 1) const;

    [[noreturn]] void Fail(CStringView what) const;

private:
    template <class Value>
    Value Read(std::size_t offset) const;

    std::uint32_t m_nType;
    CByteView m_bytes;
    std::size_t m_nOffset;
};

struct CEmfHeader
{
    RECT bounds, frame;                             ///< the frame in 1/100 mm, both ends included
    std::int32_t deviceWidth = 0, deviceHeight = 0; ///< the reference device in pixels
    double deviceWidthMm = 0, deviceHeightMm = 0;   ///< and in millimetres
    std::uint32_t handles = 0;
};

/// The header's fixed part, and where its two extensions end: the pixel format's size, place and OpenGL flag, then
/// the reference device in micrometres.
constexpr std::size_t kEmfHeaderFixedSize = 88, kEmfHeaderPixelFormatEnd = 100, kEmfHeaderMicrometresEnd = 108;

/// Where the header's own fields end: at the record's end, or where its description or pixel format begins, if that
/// is sooner. A field of the extensions exists only when it ends there; programs that write a description straight
/// after the fixed part leave the extensions out.
std::size_t GetHeaderFieldsEnd(const CEmfRecord& header);

/// Whether the bytes begin as an enhanced metafile: a header record with the format's signature.
bool HasEmfSignature(CByteView bytes);

/// Walks the records of one metafile. The bytes must outlive the reader.
class CEmfReader
{
public:
    /// Throws CMetafileError when the bytes do not begin with a sound header.
    explicit CEmfReader(CByteView bytes);

    const CEmfHeader& GetHeader() const { return m_header; }

    /// The next record, or none after the end record or the last byte. Throws CMetafileError for a record that
    /// does not fit.
    std::optional<CEmfRecord> Next();

private:
    CByteView m_bytes;
    std::size_t m_nPosition = 0;
    bool m_bEnded = false;
    CEmfHeader m_header;
};
