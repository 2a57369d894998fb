#include "office_exports/rtf/rtf_tokens.h"

#include "office_exports/rtf/rtf_text.h"
#include "platform/format.h"

namespace
{
using Kind = CRTFToken::Kind;

bool IsLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsHexDigit(char16_t c)
{
    return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

template <class Predicate>
std::size_t Skip(CStringView text, std::size_t position, Predicate predicate)
{
    while (position < text.size() && predicate(text[position]))
        ++position;
    return position;
}

CRTFToken ReadWord(CStringView text)
{
    const std::size_t nameEnd = Skip(text, 1, IsLetter);
    const std::size_t digits = nameEnd + text.substr(nameEnd).starts_with(u'-');
    const std::size_t end = Skip(text, digits, IsDigit);
    const CStringView name = text.substr(1, nameEnd - 1);
    if (end == digits)
        return {Kind::Word, text.substr(0, nameEnd), name};
    return {Kind::Word, text.substr(0, end), name, ToInt(text.substr(nameEnd, end - nameEnd))};
}

/// The length of the control symbol at the start; 0 when it is incomplete.
std::size_t GetSymbolLength(CStringView text)
{
    if (text.size() < 2 || text[1] >= 0x80)
        return 0;
    if (text[1] != u'\'')
        return 2;
    return text.size() >= 4 && IsHexDigit(text[2]) && IsHexDigit(text[3]) ? 4 : 0;
}
} // namespace

std::vector<CRTFToken> Tokenize(CStringView source)
{
    std::vector<CRTFToken> tokens;
    const auto take = [&](const CRTFToken& token)
    {
        tokens.push_back(token);
        source.remove_prefix(token.spelling.size());
    };
    while (!source.empty())
    {
        if (source.front() == u'{' || source.front() == u'}')
            take({source.front() == u'{' ? Kind::Open : Kind::Close, source.substr(0, 1)});
        else if (source.front() != u'\\')
            take({Kind::Text, source.substr(0, source.front() == u';' ? 1 : source.find_first_of(u"{}\\;"))});
        else if (const CRTFToken word = ReadWord(source); word.IsWord(u"bin"))
        {
            source.remove_prefix(word.spelling.size());
            source.remove_prefix(source.starts_with(u' '));
            const auto length = static_cast<std::size_t>(std::max(word.number.value_or(0), 0));
            // Data that the text cuts short is lost: nothing of it is kept, and the text ends with it.
            if (length > source.size())
                break;
            take({Kind::Binary, source.substr(0, length)});
        }
        else if (!word.name.empty())
            take(word);
        else if (const std::size_t length = GetSymbolLength(source); length > 0)
            take({Kind::Symbol, source.substr(0, length)});
        else
            source.remove_prefix(1);
    }
    return tokens;
}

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
    // Where a word in between was left out, its blank ends the word before, which would otherwise take the text's
    // letters or digits for its own: "\\b" and "n2" must not become "\\bin2".
    if (token.kind == Kind::Text && std::exchange(m_bEndsInWord, false) && !token.spelling.empty() &&
        (IsLetter(token.spelling.front()) || IsDigit(token.spelling.front()) || token.spelling.front() == u'-'))
        m_sText += u' ';
    m_bEndsInWord = token.kind == Kind::Word;
    m_nDepth += token.kind == Kind::Open;
    m_nDepth -= token.kind == Kind::Close;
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

void CRTFSpeller::AppendWord(CStringView name, int number)
{
    AppendFormat(m_sText, u"\\%s%d", name, number);
    m_bEndsInWord = true;
}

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
