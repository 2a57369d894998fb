// Text in XML 1.0 documents: the characters that a document can hold, and text escaped for element content or for
// a quoted attribute value. Every writer of XML in the module escapes through these, so a report's text gives a
// well-formed document whatever it holds.
#pragma once

#include "platform/types.h"

/// Tab, line feed, carriage return and every code point from the blank up, but the surrogates, U+FFFE and U+FFFF.
constexpr bool IsXmlCharacter(char32_t c)
{
    if (c < u' ')
        return c == u'\t' || c == u'\n' || c == u'\r';
    return c < 0xD800 || (c > 0xDFFF && c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF);
}

enum class XmlPlace
{
    Content,
    /// A value between double quotes.
    Attribute
};

/// Appends the text as UTF-8, escaped for its place. "&", "<" and ">" are written as entities everywhere (so that
/// no "]]>" stands in content), a double quote as one in an attribute. A carriage return is written as a reference,
/// which a reader keeps, and so are a line feed and a tab in an attribute, which a reader would turn into blanks.
/// Characters that XML cannot hold are left out, a surrogate without its partner too.
void AppendXmlEscaped(std::string& out, CStringView text, XmlPlace place);

/// The same for UTF-8 text; a byte that does not belong to a UTF-8 sequence is left out.
void AppendXmlEscaped(std::string& out, std::string_view utf8, XmlPlace place);

std::string ToXmlText(CStringView text, XmlPlace place = XmlPlace::Content);
