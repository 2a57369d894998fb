// RTF as a list of tokens, each of which knows its own spelling: what is not changed is written as it was read.
#pragma once

#include "components/rtf/rtf_lexer.h"

using CRTFToken = CRtfWideToken;
using CRTFTokens = std::span<const CRTFToken>;

/// The tokens are views into the source. An escape or binary data that the source cuts short is left out.
std::vector<CRTFToken> Tokenize(CStringView source);

/// The number of tokens of the group that opens with the first one; all of them when it never closes.
std::size_t GetGroupLength(CRTFTokens tokens);

/// Spells tokens in ASCII with their braces balanced, so that the text cannot reach into what surrounds it.
class CRTFSpeller
{
public:
    void Append(const CRTFToken& token);

    /// Text as it stands; characters beyond ASCII become Unicode escapes.
    void AppendText(CStringView text);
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
