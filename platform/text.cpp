/*
 * Compares, searches, cuts, joins and rewrites UTF-16 text, and reads numbers from its start.
 * Matching without case goes through LowerCase, which maps one unit to one unit, so lengths and
 * positions stay valid. The number readers share SkipToDigits for blanks and the sign, then read
 * the digits on their own. Functions that answer views point into the caller's text, which must
 * outlive them.
 */
#include "platform/text.h"

#include <algorithm>
#include <charconv>
#include <glib.h>
#include <utility>

namespace
{
char16_t LowerCase(char16_t unit)
{
    return unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit;
}

/// Moves past leading blanks and one sign; answers whether the sign was a minus.
bool SkipToDigits(CStringView text, std::size_t& position)
{
    while (position < text.size() && IsSpace(text[position]))
        ++position;
    if (position == text.size() || (text[position] != u'-' && text[position] != u'+'))
        return false;
    // Blanks after the sign are not skipped, so "- 5" reads as 0.
    return text[position++] == u'-';
}
} // namespace

void AppendCodePoint(CString& text, char32_t codePoint)
{
    if (codePoint < 0x10000)
    {
        text += static_cast<char16_t>(codePoint);
        return;
    }
    // The high unit takes the upper ten bits of the offset from 0x10000. The low unit takes the
    // lower ten, which the subtraction would not change: 0x1F600 gives 0xD83D and 0xDE00.
    text += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
    text += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

bool EqualsNoCase(CStringView a, CStringView b)
{
    return std::ranges::equal(a, b, {}, LowerCase, LowerCase);
}

CStringView LeadingCharacters(CStringView text, std::size_t length)
{
    if (length >= text.size())
        return text;
    // Here length is below text.size(), so text[length] exists. Cutting a leading pair at 1 leaves
    // an empty view.
    if (length > 0 && IsHighSurrogate(text[length - 1]) && IsLowSurrogate(text[length]))
        --length;
    return text.substr(0, length);
}

std::size_t FindNoCase(CStringView text, CStringView part, std::size_t from)
{
    // An empty part is not found anywhere, unlike with find(), and front() below needs a part that
    // is not empty.
    if (part.empty() || part.size() > text.size())
        return CStringView::npos;
    const char16_t first = LowerCase(part.front());
    for (std::size_t at = from; at + part.size() <= text.size(); ++at)
    {
        if (LowerCase(text[at]) != first)
            continue;
        std::size_t matched = 1;
        while (matched < part.size() && LowerCase(text[at + matched]) == LowerCase(part[matched]))
            ++matched;
        if (matched == part.size())
            return at;
    }
    return CStringView::npos;
}

CString ToLower(CStringView text)
{
    CString lower(text);
    std::ranges::transform(lower, lower.begin(), LowerCase);
    return lower;
}

CStringView Trim(CStringView text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

CString Concat(std::initializer_list<CStringView> parts)
{
    std::size_t length = 0;
    for (const CStringView part : parts)
        length += part.size();
    CString whole;
    whole.reserve(length);
    for (const CStringView part : parts)
        whole += part;
    return whole;
}

std::vector<CStringView> Split(CStringView text, char16_t separator)
{
    std::vector<CStringView> fields;
    // Each separator ends a field and the rest is pushed in any case: "a,,b" gives three fields,
    // "a," two, and an empty text one empty field.
    for (std::size_t end; (end = text.find(separator)) != CStringView::npos; text.remove_prefix(end + 1))
        fields.push_back(text.substr(0, end));
    fields.push_back(text);
    return fields;
}

int ReplaceAll(CString& text, CStringView search, CStringView replacement)
{
    if (search.empty())
        return 0;
    CString result;
    int count = 0;
    std::size_t done = 0;
    // The search goes on in the unchanged text behind the last match, so replacements are not
    // searched again: "aa" by "a" in "aaa" gives "aa" and 1. As text changes only after the loop,
    // search and replacement may point into it.
    for (std::size_t found; (found = text.find(search, done)) != CString::npos; done = found + search.size())
    {
        result.append(text, done, found - done).append(replacement);
        ++count;
    }
    if (count > 0)
        text = std::move(result.append(text, done));
    return count;
}

int CountOccurrences(CStringView text, CStringView search)
{
    if (search.empty())
        return 0;
    int count = 0;
    // Steps over whole matches, as ReplaceAll does, so both count alike: "aa" occurs twice in
    // "aaaa".
    for (std::size_t at = 0; (at = text.find(search, at)) != CStringView::npos; at += search.size())
        ++count;
    return count;
}

std::int64_t ToInt64(CStringView text)
{
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    std::size_t position = 0;
    const bool negative = SkipToDigits(text, position);
    std::int64_t value = 0;
    // Once the value has reached kLargest / 10, a further digit gives kLargest, and so does each
    // one after it; the multiplication cannot overflow. Neither can the negation, as the lowest
    // result is -kLargest.
    for (; position < text.size() && IsDigit(text[position]); ++position)
        value = value < kLargest / 10 ? value * 10 + (text[position] - u'0') : kLargest;
    return negative ? -value : value;
}

int ToInt(CStringView text)
{
    return ClampToInt(ToInt64(text));
}

double ToDouble(CStringView text, std::size_t* consumed)
{
    std::size_t start = 0;
    const bool negative = SkipToDigits(text, start);
    std::string digits;
    for (std::size_t at = start; at < text.size() && (IsDigit(text[at]) || Contains(u".eE+-", text.substr(at, 1)));
         ++at)
        digits += static_cast<char>(text[at]);

    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars accepts a minus of its own, so "--5" has to be refused here. A number outside the
    // range of double sets an error and counts as not found.
    const bool found = error == std::errc() && !digits.starts_with('-');
    // The count includes blanks and the sign: "-12.5 kg" gives 5. It follows from_chars, which may
    // stop before the end of digits: "2e" gives the value 2 and a count of 1.
    if (consumed)
        *consumed = found ? start + static_cast<std::size_t>(end - digits.data()) : 0;
    return !found ? 0 : negative ? -value : value;
}

bool CopyToBuffer(CStringView text, char16_t* buffer, std::size_t capacity)
{
    if (!buffer || capacity == 0)
        return false;
    // copy() answers how many units it wrote, which is the terminator's place: with a capacity of
    // 4, "abcd" leaves "abc" and the answer false.
    buffer[text.copy(buffer, capacity - 1)] = 0;
    return text.size() < capacity;
}

bool IsWideCharacter(char32_t point)
{
    constexpr std::pair<char32_t, char32_t> kWideRanges[] = {
        {0x1100, 0x115F}, {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},
        {0xA000, 0xA4CF}, {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},
        {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x3FFFD},
    };
    return std::ranges::any_of(kWideRanges,
                               [point](const auto& range) { return point >= range.first && point <= range.second; });
}

bool IsZeroWidthCharacter(char32_t point)
{
    return g_unichar_iszerowidth(point) != 0;
}
