// RTF as its tokens: braces, control words and symbols, hexadecimal escapes, binary data and text. The lexer also
// knows which tokens stand in for a Unicode escape before them ("\ucN", in force for its group), so that every
// reader skips the same ones. What the words mean is for each reader to say.
#pragma once

#include "platform/types.h"

#include <optional>
#include <string_view>
#include <vector>

enum class RtfTokenKind
{
    Text,   ///< characters of the text; a ";" always stands alone
    Word,   ///< a control word, with its number when it has one
    Symbol, ///< a backslash and one character that is no letter, such as "\~" or "\*"
    Hex,    ///< "\'hh", one byte of text in the code page in force
    Open,
    Close,
    Binary, ///< the data of "\binN", without the word
    Broken  ///< an escape that the source cuts short or that no reader can read; its spelling is what was taken
};

enum class RtfFault
{
    None,
    CutShort,   ///< the source ends inside the escape, the word or the binary data
    InvalidHex, ///< "\'" is followed by a character that is no hexadecimal digit
    Stray       ///< a backslash before a character outside ASCII
};

template <class Char>
struct CRtfTokenOf
{
    using View = std::basic_string_view<Char>;

    RtfTokenKind kind;
    View spelling;  ///< as it stands in the source; a word's without the blank that may end it
    View name = {}; ///< a word's letters, a symbol's character
    std::optional<int> number = {};
    unsigned char byte = 0;          ///< of a hexadecimal escape
    bool endsInBlank = false;        ///< the word took the blank that follows it
    bool isFallback = false;         ///< stands in for the Unicode escape before it, for readers without Unicode
    RtfFault fault = RtfFault::None; ///< of a broken token; a word or binary data at the source's end is CutShort

    bool IsWord(View wanted) const { return kind == RtfTokenKind::Word && name == wanted; }

    /// The UTF-16 code unit of "\uN": above 32767 it is written as a negative number.
    std::optional<char16_t> UnicodeUnit() const
    {
        if (!IsWord(kUnicodeWord) || !number)
            return std::nullopt;
        return static_cast<char16_t>(*number < 0 ? *number + 0x10000 : *number);
    }

private:
    static constexpr Char kUnicodeWord[] = {Char('u'), Char(0)};
};

/// Reads the tokens one at a time. A Unicode escape is followed by as many fallback units as "\ucN" says (1 unless
/// the group or one around it says otherwise), each a character, a hexadecimal escape or a control word (binary data
/// with its word); line ends are no units, and a brace ends the fallback.
template <class Char>
class CRtfLexerOf
{
public:
    using Token = CRtfTokenOf<Char>;
    using View = typename Token::View;

    /// Longer words end where they reach this many letters; the letters after them are text.
    static constexpr std::size_t kLongestWord = 32;

    explicit CRtfLexerOf(View source, std::size_t longestWord = kLongestWord)
        : m_source(source), m_nLongestWord(longestWord)
    {
    }

    /// None at the end of the source.
    std::optional<Token> Next();

private:
    Token ReadEscape();
    Token ReadWord();
    Token ReadHex();
    Token ReadBinary(Token word);
    Token ReadText();
    void Count(Token& token);

    View m_source;
    std::size_t m_nPosition = 0;
    std::size_t m_nLongestWord;
    int m_nFallbackLength = 1;
    int m_nFallbackLeft = 0;
    std::vector<int> m_fallbackLengths; ///< of the groups around, outermost first
};

using CRtfLexer = CRtfLexerOf<char>;
using CRtfToken = CRtfTokenOf<char>;
using CRtfWideLexer = CRtfLexerOf<char16_t>;
using CRtfWideToken = CRtfTokenOf<char16_t>;

/// Every token of the source.
template <class Char>
std::vector<CRtfTokenOf<Char>> TokenizeRtf(std::basic_string_view<Char> source);
