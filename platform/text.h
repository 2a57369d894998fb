// Small operations on UTF-16 text. None depends on the locale.
#pragma once

#include "platform/types.h"

#include <initializer_list>

inline bool Contains(CStringView text, CStringView part)
{
    return text.find(part) != CStringView::npos;
}
constexpr bool IsDigit(char16_t unit)
{
    return unit >= u'0' && unit <= u'9';
}
constexpr bool IsSpace(char16_t unit)
{
    return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
}
constexpr bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

/// A missing text is an empty one.
inline CStringView ViewOf(LPCWSTR text)
{
    return text ? CStringView(text) : CStringView();
}

/// The code point at `position`, which moves past it. A surrogate without its partner stands for itself.
inline char32_t NextCodePoint(CStringView text, std::size_t& position)
{
    const char32_t unit = text[position++];
    if (IsHighSurrogate(unit) && position < text.size() && IsLowSurrogate(text[position]))
        return 0x10000 + ((unit - 0xD800) << 10) + (text[position++] - 0xDC00);
    return unit;
}

void AppendCodePoint(CString& text, char32_t codePoint);

/// Whether the character takes two columns of a terminal or a fixed-pitch printer, or two character widths of a
/// spreadsheet column: the wide and full-width blocks of East Asian scripts and symbols.
bool IsWideCharacter(char32_t point);
/// A character that takes no column of its own: a non-spacing or enclosing mark, which stands over or under the
/// letter before it, and the invisible joiners and direction marks.
bool IsZeroWidthCharacter(char32_t point);

/// Letter case is that of ASCII: these serve keys, extensions and keywords.
bool EqualsNoCase(CStringView a, CStringView b);
CString ToLower(CStringView text);

/// The position of the first occurrence at or after `from`, in any letter case, or npos.
std::size_t FindNoCase(CStringView text, CStringView part, std::size_t from = 0);

/// The start of the text that holds at most `length` UTF-16 units. It never ends inside a surrogate pair: half of
/// a character is no text, and readers refuse it or drop it.
CStringView LeadingCharacters(CStringView text, std::size_t length);

CStringView Trim(CStringView text);
CString Concat(std::initializer_list<CStringView> parts);

/// The fields between separators, empty ones included.
std::vector<CStringView> Split(CStringView text, char16_t separator);

/// Replaces the occurrences that were there before the call, left to right, and answers their number.
int ReplaceAll(CString& text, CStringView search, CStringView replacement);
int CountOccurrences(CStringView text, CStringView search);

/// The number at the start of the text, after blanks and a sign; 0 when there is none. Integers saturate.
std::int64_t ToInt64(CStringView text);
int ToInt(CStringView text);
double ToDouble(CStringView text, std::size_t* consumed = nullptr);

/// Fills a caller's buffer of `capacity` characters, terminator included; answers whether the whole text fitted.
bool CopyToBuffer(CStringView text, char16_t* buffer, std::size_t capacity);
