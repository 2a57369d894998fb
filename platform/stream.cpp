#include "platform/stream.h"

#include "platform/errors.h"

HRESULT CMemoryStream::Read(void* buffer, ULONG count, ULONG* read)
{
    const std::size_t start = std::min(m_nPosition, m_bytes.size());
    const std::size_t taken = std::min<std::size_t>(count, m_bytes.size() - start);
    std::copy_n(m_bytes.data() + start, taken, static_cast<std::uint8_t*>(buffer));
    m_nPosition += taken;
    if (read)
        *read = static_cast<ULONG>(taken);
    return S_OK;
}

HRESULT CMemoryStream::Write(const void* buffer, ULONG count, ULONG* written)
{
    return GuardCall(
        [&]
        {
            m_bytes.resize(std::max(m_bytes.size(), m_nPosition + count));
            std::copy_n(static_cast<const std::uint8_t*>(buffer), count, m_bytes.data() + m_nPosition);
            m_nPosition += count;
            if (written)
                *written = count;
            return S_OK;
        });
}

HRESULT CMemoryStream::Seek(std::int64_t offset, STREAM_SEEK origin, std::uint64_t* position)
{
    const std::size_t base = origin == STREAM_SEEK_END ? m_bytes.size() : origin == STREAM_SEEK_CUR ? m_nPosition : 0;
    std::int64_t target = 0;
    if (__builtin_add_overflow(base, offset, &target) || target < 0)
        return E_INVALIDARG;
    m_nPosition = static_cast<std::size_t>(target);
    if (position)
        *position = m_nPosition;
    return S_OK;
}

HRESULT CMemoryStream::Stat(STATSTG* statistics, std::uint32_t)
{
    *statistics = {.cbSize = m_bytes.size()};
    return S_OK;
}

std::uint64_t GetStreamSize(IStream& stream)
{
    STATSTG statistics;
    return SUCCEEDED(stream.Stat(&statistics, STATFLAG_NONAME)) ? statistics.cbSize : 0;
}

CByteArray ReadWholeStream(IStream& stream)
{
    const std::uint64_t size = GetStreamSize(stream);
    if (size > std::numeric_limits<ULONG>::max())
        throw CException(u"The stream is too large.");
    CByteArray bytes(size);
    ULONG read = 0;
    if (size > 0 && (FAILED(stream.Seek(0, STREAM_SEEK_SET, nullptr)) ||
                     FAILED(stream.Read(bytes.data(), static_cast<ULONG>(size), &read)) || read != size))
        throw CException(u"The stream could not be read to its end.");
    return bytes;
}
