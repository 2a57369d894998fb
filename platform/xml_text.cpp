#include "platform/xml_text.h"

#include "platform/encoding.h"
#include "platform/text.h"

namespace
{
/// Whether a byte of UTF-8 is written as it is, in any place: most of what is written is names, numbers and plain
/// words, which go in as whole runs.
constexpr bool IsPlainByte(unsigned char byte)
{
    return byte >= ' ' && byte < 0x80 && byte != '&' && byte != '<' && byte != '>' && byte != '"';
}

/// For an ASCII character that is not plain.
void AppendEscapedAscii(std::string& out, char c, XmlPlace place)
{
    switch (c)
    {
    case '&':
        out += "&amp;";
        break;
    case '<':
        out += "&lt;";
        break;
    case '>':
        out += "&gt;";
        break;
    case '\r':
        // A reader of XML turns a carriage return as it stands into a line feed.
        out += "&#13;";
        break;
    case '"':
    case '\n':
    case '\t':
        if (place == XmlPlace::Content)
            out += c;
        else
            out += c == '"' ? "&quot;" : c == '\n' ? "&#10;" : "&#9;";
        break;
    default:
        // Control characters: XML has no place for them.
        if (static_cast<unsigned char>(c) >= ' ')
            out += c;
    }
}

/// The length of the UTF-8 sequence of an XML character that starts at the position, or 0 when none does.
std::size_t GetXmlSequenceLength(std::string_view utf8, std::size_t position)
{
    const auto lead = static_cast<unsigned char>(utf8[position]);
    if (lead < 0xC2 || lead > 0xF4)
        return 0;
    const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (utf8.size() - position < length)
        return 0;
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
    {
        const auto next = static_cast<unsigned char>(utf8[position + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    return code >= kSmallest[length] && IsXmlCharacter(code) ? length : 0;
}
} // namespace

void AppendXmlEscaped(std::string& out, CStringView text, XmlPlace place)
{
    for (std::size_t position = 0; position < text.size();)
    {
        std::size_t run = position;
        while (run < text.size() && text[run] < 0x80 && IsPlainByte(static_cast<unsigned char>(text[run])))
            ++run;
        if (run > position)
        {
            out.append(text.begin() + static_cast<std::ptrdiff_t>(position),
                       text.begin() + static_cast<std::ptrdiff_t>(run));
            position = run;
            continue;
        }
        const std::size_t start = position;
        const char32_t c = NextCodePoint(text, position);
        if (c < 0x80)
            AppendEscapedAscii(out, static_cast<char>(c), place);
        else if (IsXmlCharacter(c))
            AppendUtf8(out, text.substr(start, position - start));
    }
}

void AppendXmlEscaped(std::string& out, std::string_view utf8, XmlPlace place)
{
    std::size_t plain = 0;
    for (std::size_t position = 0; position < utf8.size();)
    {
        const auto byte = static_cast<unsigned char>(utf8[position]);
        if (IsPlainByte(byte))
        {
            ++position;
            continue;
        }
        out.append(utf8.substr(plain, position - plain));
        if (byte < 0x80)
        {
            AppendEscapedAscii(out, static_cast<char>(byte), place);
            ++position;
        }
        else if (const std::size_t length = GetXmlSequenceLength(utf8, position); length > 0)
        {
            out.append(utf8.substr(position, length));
            position += length;
        }
        else
            ++position;
        plain = position;
    }
    out.append(utf8.substr(plain));
}

std::string ToXmlText(CStringView text, XmlPlace place)
{
    std::string out;
    AppendXmlEscaped(out, text, place);
    return out;
}
