#include "platform/string_archive.h"

#include "platform/encoding.h"
#include "platform/little_endian.h"

namespace
{
// A length field that holds its largest value announces a wider one.
constexpr std::uint8_t kWiderThan8 = 0xFF;
constexpr std::uint16_t kWiderThan16 = 0xFFFF;
constexpr std::uint32_t kWiderThan32 = 0xFFFFFFFF;
constexpr std::uint16_t kUtf16Marker = 0xFFFE;

constexpr CStringView kEndsEarly = u"The saved options end too early.";
} // namespace

CStringArchive::CStringArchive(IStream& stream, Mode mode) : m_stream(stream), m_mode(mode)
{
    if (FAILED(stream.Seek(0, STREAM_SEEK_END, &m_nLength)) ||
        (mode == Mode::Load && FAILED(stream.Seek(0, STREAM_SEEK_SET, nullptr))))
        throw CException(u"The options stream cannot be positioned.");
}

CByteArray CStringArchive::ReadBytes(std::uint64_t count, std::size_t unitSize)
{
    const std::uint64_t available = std::min<std::uint64_t>(m_nLength - m_nPosition, std::numeric_limits<ULONG>::max());
    if (count > available / unitSize)
        throw CException(kEndsEarly);
    CByteArray bytes(count * unitSize);
    ULONG read = 0;
    if (count > 0 &&
        (FAILED(m_stream.Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read)) || read != bytes.size()))
        throw CException(kEndsEarly);
    m_nPosition += read;
    return bytes;
}

template <class Number>
Number CStringArchive::ReadNumber()
{
    return ReadLittleEndian<Number>(ReadBytes(sizeof(Number)), 0);
}

CString CStringArchive::ReadString()
{
    std::uint64_t length = ReadNumber<std::uint8_t>();
    bool isUtf16 = false;
    if (length == kWiderThan8)
    {
        length = ReadNumber<std::uint16_t>();
        isUtf16 = length == kUtf16Marker;
        if (isUtf16 && (length = ReadNumber<std::uint8_t>()) == kWiderThan8)
            length = ReadNumber<std::uint16_t>();
        if (length == kWiderThan16 && (length = ReadNumber<std::uint32_t>()) == kWiderThan32)
            length = ReadNumber<std::uint64_t>();
    }
    if (!isUtf16)
        return FromCodePage(AsChars(ReadBytes(length)), CP_ACP);

    const CByteArray bytes = ReadBytes(length, sizeof(char16_t));
    CString text(length, 0);
    std::ranges::copy(bytes, reinterpret_cast<std::uint8_t*>(text.data()));
    return text;
}

void CStringArchive::WriteString(CStringView text)
{
    CByteArray bytes{kWiderThan8};
    AppendLittleEndian(bytes, kUtf16Marker);
    const std::size_t length = text.size();
    AppendLittleEndian(bytes, static_cast<std::uint8_t>(std::min<std::size_t>(length, kWiderThan8)));
    if (length >= kWiderThan8)
        AppendLittleEndian(bytes, length < kUtf16Marker ? static_cast<std::uint16_t>(length) : kWiderThan16);
    if (length >= kUtf16Marker)
        AppendLittleEndian(bytes, static_cast<std::uint32_t>(length));
    const CByteView characters = AsBytes(text);
    bytes.insert(bytes.end(), characters.begin(), characters.end());

    ULONG written = 0;
    if (FAILED(m_stream.Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written)) || written != bytes.size())
        throw CException(u"The options could not be saved.");
}
