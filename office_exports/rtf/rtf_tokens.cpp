/*
 * Reads RTF into tokens and spells tokens back as ASCII text. The speller carries two pieces of
 * state from one call to the next: how many groups are open, and whether the text so far ends in a
 * control word. Finish closes what is still open and moves the text out, so it is the last call on
 * a speller.
 */
#include "office_exports/rtf/rtf_tokens.h"

#include "office_exports/rtf/rtf_text.h"
#include "platform/format.h"

namespace
{
using Kind = RtfTokenKind;

bool IsLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
} // namespace

std::vector<CRTFToken> Tokenize(CStringView source)
{
    std::vector<CRTFToken> tokens = TokenizeRtf(source);
    std::erase_if(
        tokens, [](const CRTFToken& token)
        { return token.kind == Kind::Broken || (token.kind == Kind::Binary && token.fault != RtfFault::None); });
    return tokens;
}

// The first token must be an opening brace: the depth is unsigned and a closing brace at 0 would
// wrap it. For "{a{b}}" the depth runs 1, 2, 1, 0 and the result is 6 tokens.
std::size_t GetGroupLength(CRTFTokens tokens)
{
    std::size_t depth = 0;
    for (std::size_t index = 0; index < tokens.size(); ++index)
    {
        depth += tokens[index].kind == Kind::Open;
        if (tokens[index].kind == Kind::Close && --depth == 0)
            return index + 1;
    }
    return tokens.size();
}

void CRTFSpeller::Append(const CRTFToken& token)
{
    if (token.kind == Kind::Close && m_nDepth == 0)
        return;
    // A word ends at a blank, which is no text: without it "\\b" and "n2" would become "\\bin2", and a blank that is
    // text would end the word instead.
    const auto couldContinue = [](char16_t c) { return IsLetter(c) || IsDigit(c) || c == u'-' || c == u' '; };
    if (token.kind == Kind::Text && std::exchange(m_bEndsInWord, false) && !token.spelling.empty() &&
        couldContinue(token.spelling.front()))
        m_sText += u' ';
    m_bEndsInWord = token.kind == Kind::Word;
    m_nDepth += token.kind == Kind::Open;
    m_nDepth -= token.kind == Kind::Close;
    // The blank keeps the first hex digits from being read as the number of a control word before
    // them.
    if (token.kind == Kind::Binary)
        m_sText += u' ';
    for (const char16_t unit : token.spelling)
    {
        if (token.kind == Kind::Binary)
            AppendFormat(m_sText, u"%02X", unit & 0xFF);
        else if (unit < 0x80)
            m_sText += unit;
        else
        {
            m_sText += u"{\\uc1";
            AppendUnicodeEscape(m_sText, unit);
            m_sText += u'}';
        }
    }
}

void CRTFSpeller::AppendText(CStringView text)
{
    Append({Kind::Text, text});
}

void CRTFSpeller::AppendWord(CStringView name, int number)
{
    AppendFormat(m_sText, u"\\%s%d", name, number);
    m_bEndsInWord = true;
}

// Braces in the text are not counted in m_nDepth, so they have to balance by themselves.
void CRTFSpeller::AppendVerbatim(CStringView text)
{
    m_sText += text;
    // Whole RTF that ends in a letter or a digit ends in a control word.
    m_bEndsInWord = !text.empty() && (IsLetter(text.back()) || IsDigit(text.back()));
}

CString CRTFSpeller::Finish()
{
    return std::move(m_sText.append(m_nDepth, u'}'));
}
