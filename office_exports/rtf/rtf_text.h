// Lengths, texts and links as RTF.
#pragma once

#include "frame/property_list.h"

/// From 1/1000 mm, truncating.
constexpr std::int64_t ToTwips(std::int64_t length)
{
    return length * kTwipsPerInch / kScmPerInch;
}
constexpr CRect ToTwips(const CRect& rect)
{
    return {ToTwips(rect.left), ToTwips(rect.top), ToTwips(rect.right), ToTwips(rect.bottom)};
}

/// Appends the code unit as \u, followed by the question mark that stands in for it.
void AppendUnicodeEscape(CString& out, char16_t unit);

/// The length of the line end that starts at `at`: 2 for CR LF, 1 for a CR or a line feed alone, else 0.
std::size_t GetLineEndLength(CStringView text, std::size_t at);

/// Control characters other than the tab mean nothing in a document; readers would drop them, or a CR or line feed
/// between two words, which would then run together.
constexpr bool IsControlCharacter(char16_t unit)
{
    return unit < u' ' && unit != u'\t';
}

/// A name or title as ASCII that means nothing but itself; a line end in it becomes a blank.
CString EncodeName(CStringView name);

/// The bookmark of an object that a table of contents or an index points to; empty for any other.
CString WriteLinkMark(const CPropertyNode& node);

/// A field that leads to the bookmark of that identifier.
CString WriteLinkField(int identifier, CStringView text);

/// A field that leads to an address.
CString WriteHyperlinkField(CStringView address, CStringView text);
