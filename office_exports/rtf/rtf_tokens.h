// RTF as a list of tokens, each of which knows its own spelling: what is not changed is written as it was read.
#pragma once

#include "platform/types.h"

#include <optional>

struct CRTFToken
{
    enum class Kind
    {
        Text,
        Word,
        Symbol,
        Open,
        Close,
        Binary
    };

    Kind kind;
    CStringView spelling; ///< of a word without the blank that may end it; of binary data only the data
    CStringView name = {};
    std::optional<int> number = {};

    bool IsWord(CStringView wanted) const { return kind == Kind::Word && name == wanted; }
};

using CRTFTokens = std::span<const CRTFToken>;

/// The tokens are views into the source. An escape that the source cuts short is left out.
std::vector<CRTFToken> Tokenize(CStringView source);

/// The number of tokens of the group that opens with the first one; all of them when it never closes.
std::size_t GetGroupLength(CRTFTokens tokens);

/// Spells tokens in ASCII with their braces balanced, so that the text cannot reach into what surrounds it.
class CRTFSpeller
{
public:
    void Append(const CRTFToken& token);
    void AppendWord(CStringView name, int number);

    /// For RTF that is whole in itself.
    void AppendVerbatim(CStringView text);

    CString Finish();

private:
    CString m_sText;
    std::size_t m_nDepth = 0;

    /// Text that follows now could become part of a control word.
    bool m_bEndsInWord = false;
};
