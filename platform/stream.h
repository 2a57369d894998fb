#pragma once

#include "platform/reserved_slots.h"

enum STREAM_SEEK : std::uint32_t
{
    STREAM_SEEK_SET,
    STREAM_SEEK_CUR,
    STREAM_SEEK_END
};

constexpr std::uint32_t STATFLAG_NONAME = 1;

struct STATSTG
{
    char16_t* pwcsName = nullptr;
    std::uint32_t type = 0;
    std::uint64_t cbSize = 0;
    std::uint8_t unused[56] = {};
};

struct ISeekableStream : IUnknown
{
    virtual HRESULT Read(void* buffer, ULONG count, ULONG* read) = 0;
    virtual HRESULT Write(const void* buffer, ULONG count, ULONG* written) = 0;
    virtual HRESULT Seek(std::int64_t offset, STREAM_SEEK origin, std::uint64_t* position) = 0;
};

struct IStream : ReservedSlots<ISeekableStream, 6>
{
    static constexpr GUID IID{0xC, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

    virtual HRESULT Stat(STATSTG* statistics, std::uint32_t flags) = 0;
};

/// A stream in memory that grows as it is written.
class CMemoryStream : public CComObject<IStream>
{
public:
    explicit CMemoryStream(CByteArray bytes = {}) : m_bytes(std::move(bytes)) {}

    HRESULT Read(void* buffer, ULONG count, ULONG* read) override;
    HRESULT Write(const void* buffer, ULONG count, ULONG* written) override;
    HRESULT Seek(std::int64_t offset, STREAM_SEEK origin, std::uint64_t* position) override;
    HRESULT Stat(STATSTG* statistics, std::uint32_t flags) override;

    const CByteArray& GetBytes() const { return m_bytes; }

private:
    CByteArray m_bytes;
    std::size_t m_nPosition = 0;
};

/// 0 when the stream cannot tell.
std::uint64_t GetStreamSize(IStream& stream);

/// Everything from the stream's start. Throws CException when it holds less than it says, or 4 GiB and more.
CByteArray ReadWholeStream(IStream& stream);
