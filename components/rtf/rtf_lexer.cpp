/*
 * Cuts an RTF source into tokens in one forward pass. Next handles braces itself and sends a
 * backslash to ReadEscape and everything else to ReadText; ReadEscape chooses between words,
 * hexadecimal escapes and symbols, and ReadWord goes on to ReadBinary. Each reader moves
 * m_nPosition past what it took, at least one character, so the pass ends. Count then updates the
 * fallback state, which ReadText consults for the next token. Tokens are views into the source,
 * which therefore has to outlive them.
 */
#include "components/rtf/rtf_lexer.h"

#include <algorithm>
#include <limits>

namespace
{
/// Digits beyond these are text; the number stops growing before it could overflow.
constexpr std::size_t kLongestNumber = 19;

/// A "\ucN" beyond this is a damaged text: no character has a longer fallback.
constexpr int kLongestFallback = 64;

template <class Char>
bool IsLetter(Char c)
{
    return (c >= Char('a') && c <= Char('z')) || (c >= Char('A') && c <= Char('Z'));
}

template <class Char>
bool IsDigit(Char c)
{
    return c >= Char('0') && c <= Char('9');
}

template <class Char>
std::optional<int> HexValue(Char c)
{
    if (IsDigit(c))
        return c - Char('0');
    if (c >= Char('a') && c <= Char('f'))
        return c - Char('a') + 10;
    if (c >= Char('A') && c <= Char('F'))
        return c - Char('A') + 10;
    return std::nullopt;
}

template <class Char>
bool IsLineEnd(Char c)
{
    return c == Char('\r') || c == Char('\n');
}
} // namespace

template <class Char>
std::optional<CRtfTokenOf<Char>> CRtfLexerOf<Char>::Next()
{
    if (m_nPosition >= m_source.size())
        return std::nullopt;
    const Char first = m_source[m_nPosition];
    if (first == Char('{') || first == Char('}'))
    {
        // A fallback never reaches across a brace.
        m_nFallbackLeft = 0;
        if (first == Char('{'))
            m_fallbackLengths.push_back(m_nFallbackLength);
        else if (!m_fallbackLengths.empty())
        {
            m_nFallbackLength = m_fallbackLengths.back();
            m_fallbackLengths.pop_back();
        }
        return Token{first == Char('{') ? RtfTokenKind::Open : RtfTokenKind::Close, m_source.substr(m_nPosition++, 1)};
    }
    Token token = first == Char('\\') ? ReadEscape() : ReadText();
    Count(token);
    return token;
}

template <class Char>
void CRtfLexerOf<Char>::Count(Token& token)
{
    if (m_nFallbackLeft > 0)
    {
        // Looking at the first character is enough, because ReadText hands out single characters
        // during a fallback.
        const bool isLineEnd = token.kind == RtfTokenKind::Text && IsLineEnd(token.spelling.front());
        if (!isLineEnd && token.kind != RtfTokenKind::Broken)
        {
            token.isFallback = true;
            --m_nFallbackLeft;
        }
        return;
    }
    if (token.kind != RtfTokenKind::Word || !token.number)
        return;
    if (token.UnicodeUnit())
        m_nFallbackLeft = m_nFallbackLength;
    else if (token.name.size() == 2 && token.name[0] == Char('u') && token.name[1] == Char('c'))
        m_nFallbackLength = std::clamp(*token.number, 0, kLongestFallback);
}

template <class Char>
CRtfTokenOf<Char> CRtfLexerOf<Char>::ReadText()
{
    const View rest = m_source.substr(m_nPosition);
    std::size_t length = 1;
    // Fallback units are single characters, so that the text after them stays whole.
    if (m_nFallbackLeft == 0 && rest.front() != Char(';'))
    {
        // The closing zero ends the list for find_first_of and is not itself searched for. Without
        // a match the result is npos, which min turns into the rest of the source.
        constexpr Char kEnds[] = {Char('{'), Char('}'), Char('\\'), Char(';'), Char(0)};
        length = std::min(rest.find_first_of(kEnds), rest.size());
    }
    m_nPosition += length;
    return {RtfTokenKind::Text, rest.substr(0, length)};
}

template <class Char>
CRtfTokenOf<Char> CRtfLexerOf<Char>::ReadEscape()
{
    const View rest = m_source.substr(m_nPosition);
    if (rest.size() < 2)
    {
        m_nPosition = m_source.size();
        return {RtfTokenKind::Broken, rest, {}, {}, 0, false, false, RtfFault::CutShort};
    }
    if (IsLetter(rest[1]))
        return ReadWord();
    if (rest[1] == Char('\''))
        return ReadHex();
    m_nPosition += 2;
    // The cast makes a negative char a large number, so the test works whether char is signed or
    // not, and for char16_t as well.
    if (static_cast<std::uint32_t>(rest[1]) >= 0x80)
        return {RtfTokenKind::Broken, rest.substr(0, 2), {}, {}, 0, false, false, RtfFault::Stray};
    return {RtfTokenKind::Symbol, rest.substr(0, 2), rest.substr(1, 1)};
}

template <class Char>
CRtfTokenOf<Char> CRtfLexerOf<Char>::ReadWord()
{
    const View rest = m_source.substr(m_nPosition);
    std::size_t end = 1;
    // end counts the backslash too, so the loop stops after exactly m_nLongestWord letters.
    while (end < rest.size() && IsLetter(rest[end]) && end <= m_nLongestWord)
        ++end;
    Token word{RtfTokenKind::Word, {}, rest.substr(1, end - 1)};
    // A minus sign is part of the number only before a digit: in "\par-x" the "-x" is text.
    const bool isNegative = end + 1 < rest.size() && rest[end] == Char('-') && IsDigit(rest[end + 1]);
    const std::size_t digits = end + isNegative;
    std::int64_t number = 0;
    // Capping at each step keeps the product within 64 bits, so "\fs99999999999" gives 2147483647.
    for (end = digits; end < rest.size() && IsDigit(rest[end]) && end - digits < kLongestNumber; ++end)
        number = std::min<std::int64_t>(number * 10 + (rest[end] - Char('0')), std::numeric_limits<int>::max());
    // Without digits the number stays empty, which tells "\b" from "\b0".
    if (end > digits)
        word.number = static_cast<int>(isNegative ? -number : number);
    // A minus sign at the very end still belongs to the word, which the source cuts short.
    if (end == digits && end + 1 == rest.size() && rest[end] == Char('-'))
        ++end;
    word.spelling = rest.substr(0, end);
    // Just one blank belongs to the word; a second one is text.
    word.endsInBlank = end < rest.size() && rest[end] == Char(' ');
    // More letters or digits might have followed, hence the fault, but the token stays a Word with
    // its name and number.
    if (end == rest.size())
        word.fault = RtfFault::CutShort;
    // Has to happen before ReadBinary, whose data starts right after the word and its blank.
    m_nPosition += end + word.endsInBlank;
    constexpr Char kBinary[] = {Char('b'), Char('i'), Char('n'), Char(0)};
    if (word.IsWord(kBinary) && word.number.value_or(0) > 0)
        return ReadBinary(word);
    return word;
}

template <class Char>
CRtfTokenOf<Char> CRtfLexerOf<Char>::ReadHex()
{
    const View rest = m_source.substr(m_nPosition);
    std::size_t end = 2;
    int value = 0;
    for (; end < 4 && end < rest.size(); ++end)
    {
        const std::optional<int> digit = HexValue(rest[end]);
        // The wrong character is not taken, so a brace after "\'" still opens or closes its group.
        if (!digit)
        {
            m_nPosition += end;
            return {RtfTokenKind::Broken, rest.substr(0, end), {}, {}, 0, false, false, RtfFault::InvalidHex};
        }
        // "\'e4" gives 14 * 16 + 4 = 228.
        value = value * 16 + *digit;
    }
    m_nPosition += end;
    if (end < 4)
        return {RtfTokenKind::Broken, rest.substr(0, end), {}, {}, 0, false, false, RtfFault::CutShort};
    return {RtfTokenKind::Hex, rest.substr(0, 4), {}, {}, static_cast<unsigned char>(value)};
}

template <class Char>
CRtfTokenOf<Char> CRtfLexerOf<Char>::ReadBinary(Token word)
{
    // ReadWord calls this only for a number above 0, so the dereference and the cast to an
    // unsigned type hold.
    const auto length = static_cast<std::size_t>(*word.number);
    // substr stops at the source's end, and the shorter size then shows as CutShort. Braces and
    // backslashes in the data are passed over without being read as RTF.
    const View data = m_source.substr(m_nPosition, length);
    m_nPosition += data.size();
    word.kind = RtfTokenKind::Binary;
    word.spelling = data;
    word.fault = data.size() < length ? RtfFault::CutShort : RtfFault::None;
    return word;
}

template <class Char>
std::vector<CRtfTokenOf<Char>> TokenizeRtf(std::basic_string_view<Char> source)
{
    std::vector<CRtfTokenOf<Char>> tokens;
    CRtfLexerOf<Char> lexer(source);
    while (std::optional<CRtfTokenOf<Char>> token = lexer.Next())
        tokens.push_back(*token);
    return tokens;
}

template class CRtfLexerOf<char>;
template class CRtfLexerOf<char16_t>;
template std::vector<CRtfTokenOf<char>> TokenizeRtf(std::basic_string_view<char> source);
template std::vector<CRtfTokenOf<char16_t>> TokenizeRtf(std::basic_string_view<char16_t> source);
