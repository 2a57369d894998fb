/*
 * Walks the markup from front to back, one item per call of Next, which leaves that item's name,
 * text or attributes in members for the getters to read. Names and attribute values stay views
 * into the caller's buffer, so that buffer must outlive the reader, while text is decoded into a
 * string of its own. Start and end tags are not matched to each other, so a caller keeps track of
 * nesting itself.
 */
#include "components/spreadsheet/xml_pull.h"

#include <charconv>
#include <cstdint>

namespace
{
// Cuts at the first colon: "x:row" gives "row", and names that differ only in prefix become equal.
std::string_view WithoutPrefix(std::string_view name)
{
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool IsBlank(char character)
{
    return character == ' ' || character == '\t' || character == '\r' || character == '\n';
}

// Writes the code as UTF-8: 0xE9 is below 0x800 and gives two bytes, 0xC3 (0xC0 | 3) and 0xA9
// (0x80 | 0x29).
void AppendCodePoint(std::string& out, std::uint32_t code)
{
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        throw CMalformedXml{"a character reference names no character"};
    if (code < 0x80)
        out.push_back(static_cast<char>(code));
    else if (code < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | code >> 6));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    else if (code < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | code >> 12));
        out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | code >> 18));
        out.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}
} // namespace

void AppendLineEnds(std::string& out, std::string_view text)
{
    for (std::size_t at = 0; at < text.size();)
    {
        const std::size_t cr = text.find('\r', at);
        out.append(text.substr(at, cr == std::string_view::npos ? std::string_view::npos : cr - at));
        if (cr == std::string_view::npos)
            return;
        out.push_back('\n');
        // A CR LF pair is stepped over as one, so it gives a single line feed; the size is tested
        // first because the CR may be the last character.
        at = cr + (cr + 1 < text.size() && text[cr + 1] == '\n' ? 2 : 1);
    }
}

// Makes one pass and never reads its own output again, so "&amp;lt;" ends as "&lt;". Only the
// stretches between references go through AppendLineEnds, which is why a referenced CR survives.
void AppendDecoded(std::string& out, std::string_view text)
{
    for (std::size_t at = 0; at < text.size();)
    {
        const std::size_t amp = text.find('&', at);
        AppendLineEnds(out, text.substr(at, amp == std::string_view::npos ? std::string_view::npos : amp - at));
        if (amp == std::string_view::npos)
            return;
        const std::size_t semicolon = text.find(';', amp);
        // At most eleven characters may stand between the two, so a stray "&" is not paired with a
        // semicolon far on in the text.
        if (semicolon == std::string_view::npos || semicolon - amp > 12)
            throw CMalformedXml{"a reference has no end"};
        const std::string_view name = text.substr(amp + 1, semicolon - amp - 1);
        if (name == "amp")
            out.push_back('&');
        else if (name == "lt")
            out.push_back('<');
        else if (name == "gt")
            out.push_back('>');
        else if (name == "quot")
            out.push_back('"');
        else if (name == "apos")
            out.push_back('\'');
        else if (name.size() > 1 && name[0] == '#')
        {
            const bool isHex = name[1] == 'x' || name[1] == 'X';
            const std::string_view digits = name.substr(isHex ? 2 : 1);
            std::uint32_t code = 0;
            const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), code, isHex ? 16 : 10);
            // Missing digits and overflow show in ec, trailing characters as in "12a" only in ptr,
            // so both are tested.
            if (result.ec != std::errc() || result.ptr != digits.data() + digits.size())
                throw CMalformedXml{"a character reference is no number"};
            AppendCodePoint(out, code);
        }
        else
            throw CMalformedXml{"it refers to an entity that is not one of XML's own"};
        at = semicolon + 1;
    }
}

void CXmlPull::Skip(std::string_view end)
{
    const std::size_t found = m_xml.find(end, m_nAt);
    if (found == std::string_view::npos)
        throw CMalformedXml{"markup has no end"};
    m_nAt = found + end.size();
}

CXmlPull::Event CXmlPull::Next()
{
    // The name is still the one ReadTag set, so "<c/>" gives Start and then End, both named "c".
    if (m_bPendingEnd)
    {
        m_bPendingEnd = false;
        return Event::End;
    }
    for (;;)
    {
        if (m_nAt >= m_xml.size())
            return Event::Done;
        if (m_xml[m_nAt] != '<')
        {
            // Without a further tag, find gives npos and the minimum takes the rest. Blanks
            // between tags come out as Text too, and a comment within text splits it into two
            // events.
            const std::size_t end = std::min(m_xml.find('<', m_nAt), m_xml.size());
            m_text.clear();
            AppendDecoded(m_text, m_xml.substr(m_nAt, end - m_nAt));
            m_nAt = end;
            return Event::Text;
        }
        const std::string_view rest = m_xml.substr(m_nAt);
        // The longer openings must be tested before the plain "<!", which would end a comment at
        // the first ">" inside it.
        if (rest.starts_with("<?"))
            Skip("?>");
        else if (rest.starts_with("<!--"))
            Skip("-->");
        else if (rest.starts_with("<![CDATA["))
        {
            const std::size_t start = m_nAt + 9;
            Skip("]]>");
            m_text.clear();
            // The 9 and 3 are the lengths of "<![CDATA[" and "]]>". References stay as written
            // here; only line ends change.
            AppendLineEnds(m_text, m_xml.substr(start, m_nAt - 3 - start));
            return Event::Text;
        }
        else if (rest.starts_with("<!"))
            Skip(">");
        else if (rest.starts_with("</"))
        {
            const std::size_t close = m_xml.find('>', m_nAt);
            if (close == std::string_view::npos)
                throw CMalformedXml{"an end tag has no end"};
            std::string_view name = m_xml.substr(m_nAt + 2, close - m_nAt - 2);
            while (!name.empty() && IsBlank(name.back()))
                name.remove_suffix(1);
            m_name = WithoutPrefix(name);
            m_nAt = close + 1;
            return Event::End;
        }
        else
        {
            ReadTag();
            return Event::Start;
        }
    }
}

// Works on a local position and moves m_nAt only once the tag's end is found. Quoted values are
// stepped over whole, so a ">" inside one does not end the tag.
void CXmlPull::ReadTag()
{
    std::size_t at = m_nAt + 1;
    const auto endOfName = [&]
    {
        while (at < m_xml.size() && !IsBlank(m_xml[at]) && m_xml[at] != '>' && m_xml[at] != '/' && m_xml[at] != '=')
            ++at;
    };
    const std::size_t nameStart = at;
    endOfName();
    if (at == nameStart)
        throw CMalformedXml{"a tag has no name"};
    m_name = WithoutPrefix(m_xml.substr(nameStart, at - nameStart));
    m_attributes.clear();
    for (;;)
    {
        while (at < m_xml.size() && IsBlank(m_xml[at]))
            ++at;
        if (at >= m_xml.size())
            throw CMalformedXml{"a tag has no end"};
        if (m_xml[at] == '>')
        {
            m_nAt = at + 1;
            return;
        }
        // A slash without ">" falls through to the attribute code, where its empty name is
        // refused.
        if (m_xml.substr(at, 2) == "/>")
        {
            m_nAt = at + 2;
            m_bPendingEnd = true;
            return;
        }
        const std::size_t attributeStart = at;
        endOfName();
        const std::string_view name = m_xml.substr(attributeStart, at - attributeStart);
        while (at < m_xml.size() && IsBlank(m_xml[at]))
            ++at;
        if (name.empty() || at + 1 >= m_xml.size() || m_xml[at] != '=')
            throw CMalformedXml{"an attribute has no value"};
        ++at;
        while (at < m_xml.size() && IsBlank(m_xml[at]))
            ++at;
        if (at >= m_xml.size() || (m_xml[at] != '"' && m_xml[at] != '\''))
            throw CMalformedXml{"an attribute's value is not quoted"};
        const std::size_t close = m_xml.find(m_xml[at], at + 1);
        if (close == std::string_view::npos)
            throw CMalformedXml{"an attribute's value has no end"};
        // The value is kept undecoded; Attribute resolves it on request, so a bad reference throws
        // only when that attribute is asked for.
        m_attributes.emplace_back(WithoutPrefix(name), m_xml.substr(at + 1, close - at - 1));
        at = close + 1;
    }
}

// The first match wins. An attribute that is present but empty gives an empty string, not none.
std::optional<std::string> CXmlPull::Attribute(std::string_view name) const
{
    for (const auto& [attributeName, value] : m_attributes)
    {
        if (attributeName == name)
        {
            std::string decoded;
            AppendDecoded(decoded, value);
            return decoded;
        }
    }
    return std::nullopt;
}
