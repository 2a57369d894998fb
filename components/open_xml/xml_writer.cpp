/*
 * Builds XML text in a buffer and hands it to an output callback. Start leaves its tag unfinished
 * so that attributes can follow; the next Start, Text or End finishes it, guided by one flag, and
 * a stack of names supplies the end tags. The buffer is checked for size only when an element
 * starts, so the caller has to call Flush after the last End.
 */
#include "components/open_xml/xml_writer.h"

#include "platform/xml_text.h"

#include <charconv>
#include <cmath>

namespace
{
constexpr std::size_t kBufferSize = std::size_t{64} * 1024;
} // namespace

void AppendDecimal(std::string& out, double value, int decimals)
{
    // The largest double has 309 digits before the point, which leaves room for a sign, the point
    // and up to 89 decimals.
    char digits[400];
    const auto end =
        std::to_chars(digits, std::end(digits), std::isfinite(value) ? value : 0, std::chars_format::fixed, decimals)
            .ptr;
    std::string_view number(digits, end);
    if (decimals > 0)
    {
        // With two decimals "1.50" becomes "1.5" and "2.00" becomes "2". Without decimals this
        // must be skipped, or "100" would shrink to "1".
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
    // An element whose start tag is still unfinished is closed as "<a/>", otherwise as "</a>".
    // Even an empty Text call finishes the start tag and so yields "<a></a>". An element must be
    // open, as the stack is not checked.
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
    // Attributes belong directly after Start: once text or a child has been written they would
    // land in the content, and nothing here checks for that.
    BeginAttribute(name);
    AppendXmlEscaped(m_buffer, value, XmlPlace::Attribute);
    m_buffer += '"';
    return *this;
}

CXmlWriter& CXmlWriter::Attribute(std::string_view name, std::string_view utf8)
{
    BeginAttribute(name);
    AppendXmlEscaped(m_buffer, utf8, XmlPlace::Attribute);
    m_buffer += '"';
    return *this;
}

CXmlWriter& CXmlWriter::IntegerAttribute(std::string_view name, std::int64_t value)
{
    // The longest 64-bit value takes 20 characters with its sign.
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
    AppendXmlEscaped(m_buffer, text, XmlPlace::Content);
    return *this;
}

CXmlWriter& CXmlWriter::Text(std::string_view utf8)
{
    CloseStartTag();
    AppendXmlEscaped(m_buffer, utf8, XmlPlace::Content);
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
    // The callback is not called for an empty buffer, so a repeated Flush does no harm.
    if (!m_buffer.empty())
        m_output(m_buffer);
    m_buffer.clear();
}
