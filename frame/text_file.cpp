/*
 * Reads a text file line by line through a buffer, or writes one through an archive; the
 * constructor fills one of the two optionals, and using the other throws std::bad_optional_access.
 * ReadString takes a line's bytes from ReadLineBytes, which calls FillBuffer when the buffer runs
 * out, and decodes them. The first read or write clears m_bAtStart and handles the byte-order
 * mark, so SetCodePage and SetWriteBOM must come before it.
 */
#include "frame/text_file.h"

#include <cstring>
#include <utility>

namespace
{
constexpr std::string_view kUtf16Mark = "\xFF\xFE";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr char kReplacementCharacter = '#';

/// Even, so that no UTF-16 unit straddles two reads.
constexpr std::size_t kReadSize = std::size_t{64} * 1024;
} // namespace

CStdioFileEx::CStdioFileEx(CStringView path, Mode mode) : m_bUnicode(mode == Mode::WriteUnicode)
{
    if (mode != Mode::Read)
    {
        m_output.emplace(path);
        return;
    }
    m_input.emplace(path, CFile::Mode::Read);
    FillBuffer();
    m_bUnicode = m_buffer.starts_with(kUtf16Mark);
}

std::string_view CStdioFileEx::GetByteOrderMark() const
{
    return m_bUnicode ? kUtf16Mark : m_nCodePage == CP_UTF8 ? kUtf8Mark : std::string_view();
}

bool CStdioFileEx::FillBuffer()
{
    m_buffer.resize(kReadSize);
    m_buffer.resize(m_input.value().Read(m_buffer.data(), kReadSize));
    m_nBufferPosition = 0;
    return !m_buffer.empty();
}

std::optional<std::string> CStdioFileEx::ReadLineBytes()
{
    // The length is given because a plain literal would end at the NUL, which is half of the
    // UTF-16 line feed.
    const std::string_view lineFeed("\n\0", m_bUnicode ? 2 : 1);
    std::optional<std::string> line;
    while (m_nBufferPosition < m_buffer.size() || FillBuffer())
    {
        std::size_t end = m_buffer.find(lineFeed, m_nBufferPosition);
        // A match at an odd offset spans two units: in the bytes 00 0A 00 41, U+0A00 and U+4100,
        // one is found at 1 and skipped.
        while (end != std::string::npos && end % lineFeed.size() != 0)
            end = m_buffer.find(lineFeed, end + 1);
        if (!line)
            line.emplace();
        // Without a line feed the count is oversized and append stops at the buffer's end; the
        // loop then goes on with the next read.
        line->append(m_buffer, m_nBufferPosition, end - m_nBufferPosition);
        m_nBufferPosition = end == std::string::npos ? m_buffer.size() : end + lineFeed.size();
        if (end != std::string::npos)
            break;
    }
    return line;
}

bool CStdioFileEx::ReadString(CString& line)
{
    if (std::exchange(m_bAtStart, false) && m_buffer.starts_with(GetByteOrderMark()))
        m_nBufferPosition = GetByteOrderMark().size();

    line.clear();
    const std::optional<std::string> bytes = ReadLineBytes();
    if (!bytes)
        return false;
    if (m_bUnicode)
    {
        // An odd last byte is dropped: 5 bytes give 2 units.
        line.resize(bytes->size() / sizeof(char16_t));
        std::memcpy(line.data(), bytes->data(), line.size() * sizeof(char16_t));
    }
    else
        line = FromCodePage(*bytes, m_nCodePage);

    if (line.ends_with(u'\r'))
        line.pop_back();
    line.resize(std::min(line.find(u'\0'), line.size()));
    return true;
}

void CStdioFileEx::WriteString(CStringView text)
{
    CArchive& output = m_output.value();
    if (std::exchange(m_bAtStart, false) && m_bWriteBOM)
        output.Write(GetByteOrderMark());
    if (m_bUnicode)
        output.Write(AsBytes(text));
    else
        output.Write(ToCodePage(text, m_nCodePage, kReplacementCharacter));
}

void CStdioFileEx::Close()
{
    if (m_output)
        m_output->Close();
    m_input.reset();
}
