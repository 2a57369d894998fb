#include "components/open_xml/xml_writer.h"

#include "platform/encoding.h"
#include "platform/text.h"

#include <charconv>
#include <cmath>

namespace
{
constexpr std::size_t kBufferSize = std::size_t{64} * 1024;

enum class Place
{
    Content,
    Attribute
};

/// For a byte of UTF-8. White space that a parser would change is written as a reference.
void AppendEscaped(std::string& out, char byte, Place place)
{
    if (static_cast<unsigned char>(byte) > '>')
        out += byte; // NOLINT(bugprone-branch-clone): most bytes stand as they are, so they are tried first
    else if (byte == '&')
        out += "&amp;";
    else if (byte == '<')
        out += "&lt;";
    else if (byte == '>')
        out += "&gt;";
    else if (byte == '\r')
        out += "&#13;";
    else if (place == Place::Attribute && (byte == '"' || byte == '\n' || byte == '\t'))
        out += byte == '"' ? "&quot;" : byte == '\n' ? "&#10;" : "&#9;";
    else if (byte >= ' ' || byte == '\n' || byte == '\t')
        out += byte;
}

/// Runs of bytes that stand as they are go in whole: numbers and geometry are most of what is written.
void AppendEscaped(std::string& out, std::string_view utf8, Place place)
{
    std::size_t plain = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i)
    {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= ' ' && byte != '&' && byte != '<' && byte != '>' && byte != '"')
            continue;
        out.append(utf8.substr(plain, i - plain));
        AppendEscaped(out, utf8[i], place);
        plain = i + 1;
    }
    out.append(utf8.substr(plain));
}

void AppendEscaped(std::string& out, CStringView text, Place place)
{
    for (std::size_t position = 0; position < text.size();)
    {
        const std::size_t start = position;
        const char32_t c = NextCodePoint(text, position);
        if (c < 0x80)
            AppendEscaped(out, static_cast<char>(c), place);
        else if (!IsHighSurrogate(c) && !IsLowSurrogate(c) && c != 0xFFFE && c != 0xFFFF)
            AppendUtf8(out, text.substr(start, position - start));
    }
}
} // namespace

void AppendDecimal(std::string& out, double value, int decimals)
{
    char digits[400];
    const auto end =
        std::to_chars(digits, std::end(digits), std::isfinite(value) ? value : 0, std::chars_format::fixed, decimals)
            .ptr;
    std::string_view number(digits, end);
    if (decimals > 0)
    {
        number = number.substr(0, number.find_last_not_of('0') + 1);
        if (number.ends_with('.'))
            number.remove_suffix(1);
    }
    out += number == "-0" ? "0" : number;
}

void CXmlWriter::Declaration()
{
    m_buffer += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
}

CXmlElement CXmlWriter::Element(std::string_view name)
{
    return CXmlElement(Start(name));
}

CXmlWriter& CXmlWriter::Start(std::string_view name)
{
    CloseStartTag();
    FlushIfFull();
    m_buffer += '<';
    m_buffer += name;
    m_openElements.push_back(name);
    m_bInStartTag = true;
    return *this;
}

void CXmlWriter::End()
{
    if (!m_bInStartTag)
        m_buffer += '<';
    m_buffer += '/';
    if (!m_bInStartTag)
        m_buffer += m_openElements.back();
    m_buffer += '>';
    m_openElements.pop_back();
    m_bInStartTag = false;
}

void CXmlWriter::BeginAttribute(std::string_view name)
{
    m_buffer += ' ';
    m_buffer += name;
    m_buffer += '=';
    m_buffer += '"';
}

CXmlWriter& CXmlWriter::Attribute(std::string_view name, CStringView value)
{
    BeginAttribute(name);
    AppendEscaped(m_buffer, value, Place::Attribute);
    m_buffer += '"';
    return *this;
}

CXmlWriter& CXmlWriter::Attribute(std::string_view name, std::string_view utf8)
{
    BeginAttribute(name);
    AppendEscaped(m_buffer, utf8, Place::Attribute);
    m_buffer += '"';
    return *this;
}

CXmlWriter& CXmlWriter::IntegerAttribute(std::string_view name, std::int64_t value)
{
    char digits[24];
    return Attribute(name, std::string_view(digits, std::to_chars(digits, std::end(digits), value).ptr));
}

CXmlWriter& CXmlWriter::Attribute(std::string_view name, double value, int decimals)
{
    BeginAttribute(name);
    AppendDecimal(m_buffer, value, decimals);
    m_buffer += '"';
    return *this;
}

CXmlWriter& CXmlWriter::Text(CStringView text)
{
    CloseStartTag();
    AppendEscaped(m_buffer, text, Place::Content);
    return *this;
}

CXmlWriter& CXmlWriter::Text(std::string_view utf8)
{
    CloseStartTag();
    AppendEscaped(m_buffer, utf8, Place::Content);
    return *this;
}

void CXmlWriter::CloseStartTag()
{
    if (m_bInStartTag)
        m_buffer += '>';
    m_bInStartTag = false;
}

void CXmlWriter::FlushIfFull()
{
    if (m_buffer.size() >= kBufferSize)
        Flush();
}

void CXmlWriter::Flush()
{
    if (!m_buffer.empty())
        m_output(m_buffer);
    m_buffer.clear();
}
