#include "office_exports/rtf/rtf_merger.h"

#include "office_exports/rtf/rtf_text.h"
#include "platform/format.h"
#include "platform/text.h"

#include <functional>
#include <utility>

namespace
{
using Kind = RtfTokenKind;

/// Fonts and colours of one source beyond this many are not carried over.
constexpr std::size_t kLargestTable = 1024;

constexpr CStringView kColorWords[] = {u"cf",      u"cb",      u"cbpat",   u"cfpat", u"chcbpat",
                                       u"chcfpat", u"clcbpat", u"clcfpat", u"pncf",  u"highlight"};
constexpr CStringView kFontWords[] = {u"f", u"pnf"};
constexpr CStringView kHeadWords[] = {u"rtf",     u"ansi", u"mac", u"pc",      u"pca",
                                      u"ansicpg", u"deff", u"uc",  u"deflang", u"deflangfe"};

bool IsOneOf(const CRTFToken& token, std::span<const CStringView> words)
{
    return token.kind == Kind::Word && std::ranges::find(words, token.name) != words.end();
}

bool IsSemicolon(const CRTFToken& token)
{
    return token.kind == Kind::Text && token.spelling == u";";
}

/// The group whose first word is the given one, with its braces; empty when there is none.
CRTFTokens FindGroup(CRTFTokens tokens, CStringView word)
{
    const auto opens = [&](const CRTFToken& brace, const CRTFToken& next)
    { return brace.kind == Kind::Open && next.IsWord(word); };
    const CRTFTokens rest(std::ranges::adjacent_find(tokens, opens), tokens.end());
    return rest.first(GetGroupLength(rest));
}

/// What follows the two tables or, without them, the document's first words.
CRTFTokens CutHead(CRTFTokens tokens, CRTFTokens fonts, CRTFTokens colors)
{
    auto start = tokens.begin();
    for (const CRTFTokens table : {fonts, colors})
        start = table.empty() ? start : std::max(start, table.end());
    if (const CRTFTokens document = FindGroup(tokens, u"rtf"); start == tokens.begin() && !document.empty())
        start = std::find_if_not(document.begin() + 1, tokens.end(),
                                 [](const CRTFToken& token) { return IsOneOf(token, kHeadWords); });
    return {start, tokens.end()};
}

/// Some writers put the rest of their head, up to the language, behind the tables.
CRTFTokens CutLanguage(CRTFTokens body)
{
    const auto language = std::ranges::find_if(
        body, [](const CRTFToken& token) { return token.kind == Kind::Word && token.name.starts_with(u"deflang"); });
    if (language == body.end())
        return body;
    body = {language + 1, body.end()};
    if (!body.empty() && body.front().kind == Kind::Text && Trim(body.front().spelling).empty())
        body = body.subspan(1);
    return body.size() >= 2 && body[0].IsWord(u"pard") && body[1].IsWord(u"plain") ? body.subspan(2) : body;
}

/// The lists of characters at which a line may not break belong to a document, not to a text.
bool OpensLineBreakList(CRTFTokens tokens)
{
    return tokens.size() >= 3 && tokens[0].kind == Kind::Open && tokens[1].spelling == u"\\*" &&
           (tokens[2].IsWord(u"fchars") || tokens[2].IsWord(u"lchars"));
}

/// The number of tokens from a \par up to the \pard that follows it with nothing in between; else 0.
std::size_t GetJoinLength(CRTFTokens tokens)
{
    if (!tokens.front().IsWord(u"par"))
        return 0;
    std::size_t length = 1;
    if (tokens.size() > 2 && tokens[1].kind == Kind::Open && tokens[2].kind == Kind::Close)
        length = 3;
    else if (tokens.size() > 1 &&
             (tokens[1].spelling == u" " || tokens[1].spelling.find_first_not_of(u"\r\n") == CStringView::npos))
        length = 2;
    return length < tokens.size() && tokens[length].IsWord(u"pard") ? length + 1 : 0;
}

/// What the groups around a token of the text say: the font, by the text's own number, and whether they hold a
/// picture, whose binary data is written as hexadecimal digits; binary data anywhere else is no text.
class CSourceGroups
{
public:
    void Follow(const CRTFToken& token)
    {
        if (token.kind == Kind::Open)
            m_groups.push_back(m_groups.back());
        else if (token.kind == Kind::Close && m_groups.size() > 1)
            m_groups.pop_back();
        else if (token.IsWord(u"f") && token.number)
            m_groups.back().font = *token.number;
        else if (token.IsWord(u"plain"))
            m_groups.back().font = kDefaultFont;
        else if (token.IsWord(u"pict"))
            m_groups.back().isPicture = true;
    }

    int GetFont() const { return m_groups.back().font; }
    bool IsInPicture() const { return m_groups.back().isPicture; }

private:
    /// Text that names no font is in the default font ("\deffN"), whose code page its bytes are in.
    static constexpr int kDefaultFont = -1;

    struct CGroup
    {
        int font = kDefaultFont;
        bool isPicture = false;
    };
    std::vector<CGroup> m_groups{1};
};

/// The number of characters that stand in for a \u, as the head has set it.
int GetFallbackLength(CRTFTokens head)
{
    const auto found = std::ranges::find_if(head, [](const CRTFToken& token) { return token.IsWord(u"uc"); });
    return found == head.end() ? 1 : found->number.value_or(1);
}
} // namespace

CRTFMerger::CRTFMerger(CRTFNumbering& numbering, CStringView framePrefix, int codePage)
    : m_numbering(numbering), m_sFramePrefix(framePrefix), m_nCodePage(codePage > 0 ? codePage : 1252)
{
}

CString CRTFMerger::Merge(CStringView source)
{
    const std::vector<CRTFToken> tokens = Tokenize(Trim(source));
    const CRTFTokens fonts = FindGroup(tokens, u"fonttbl"), colors = FindGroup(tokens, u"colortbl");
    const CRTFTokens body = CutHead(tokens, fonts, colors);
    if (std::ranges::any_of(body, [](const CRTFToken& token) { return token.IsWord(u"rtf"); }))
        return {};
    m_sourceCodePages = CRtfCodePages();
    for (const CRTFToken& token : CRTFTokens(tokens).first(tokens.size() - body.size()))
        m_sourceCodePages.ApplyDocumentWord(token.name, token.number);
    MapColors(colors);
    MapFonts(fonts);
    const CRTFTokens text = CutLanguage(body);
    return WriteBody(text, GetFallbackLength(CRTFTokens(tokens).first(tokens.size() - text.size())));
}

void CRTFMerger::MapColors(CRTFTokens table)
{
    m_mapColors.clear();
    std::optional<COLORREF> color;
    int number = 0;
    for (const CRTFToken& token : table)
    {
        const int value = token.number.value_or(0);
        if (token.IsWord(u"red") || token.IsWord(u"green") || token.IsWord(u"blue"))
            color = color.value_or(0) | RGB(token.IsWord(u"red") ? value : 0, token.IsWord(u"green") ? value : 0,
                                            token.IsWord(u"blue") ? value : 0);
        else if (IsSemicolon(token) && m_mapColors.size() < kLargestTable)
            m_mapColors[number++] = color ? m_numbering.colors.GetColorIndex(*std::exchange(color, std::nullopt)) : 0;
    }
}

void CRTFMerger::MapFonts(CRTFTokens table)
{
    m_mapFonts.clear();
    for (auto token = table.begin(); token != table.end() && m_mapFonts.size() < kLargestTable;)
    {
        const CRTFToken& number = *token++;
        if (!number.IsWord(u"f") || !number.number)
            continue;
        CRTFSpeller entry;
        for (; token != table.end() && !IsSemicolon(*token) && !token->IsWord(u"f"); ++token)
        {
            m_sourceCodePages.ApplyFontWord(*number.number, token->name, token->number);
            // Control characters in a name are no part of it, and would break the document's table.
            if (token->kind == Kind::Text)
            {
                CString name;
                std::ranges::copy_if(token->spelling, std::back_inserter(name), std::not_fn(IsControlCharacter));
                entry.AppendText(name);
            }
            else
                entry.Append(*token);
        }
        m_mapFonts[*number.number] = m_numbering.fonts.GetEntryIndex(entry.Finish());
    }
}

std::optional<int> CRTFMerger::Renumber(const CRTFToken& token) const
{
    const CNumberMap* map = IsOneOf(token, kColorWords)  ? &m_mapColors
                            : IsOneOf(token, kFontWords) ? &m_mapFonts
                                                         : nullptr;
    if (!map || !token.number || (token.IsWord(u"highlight") && token.number == 0))
        return std::nullopt;
    const auto found = map->find(*token.number);
    return found == map->end() ? std::nullopt : std::optional(found->second);
}

CString CRTFMerger::WriteBody(CRTFTokens body, int fallbackLength) const
{
    CRTFSpeller out;
    bool changesFallback = fallbackLength != 1;
    if (changesFallback)
        out.AppendWord(u"uc", fallbackLength);

    // The first \pard would take the text out of its frame or cell.
    bool hasReset = false;
    CSourceGroups groups;
    for (std::size_t length = 0; !body.empty(); body = body.subspan(length))
    {
        const CRTFToken& token = body.front();
        changesFallback |= token.IsWord(u"uc") && token.number != 1;
        if (length = GetJoinLength(body); length > 0)
            out.AppendVerbatim(Concat({std::exchange(hasReset, true) ? u"\\par\\pard" : u"\\par", m_sFramePrefix}));
        else if (OpensLineBreakList(body))
            length = GetGroupLength(body);
        else if (length = WriteBytes(out, body, groups.GetFont()); length > 0)
            ;
        else if (const std::optional<int> number = Renumber(token))
            out.AppendWord(token.name, *number);
        else if (token.spelling != u"\\viewkind4" && (!token.IsWord(u"pard") || std::exchange(hasReset, true)) &&
                 (token.kind != Kind::Binary || groups.IsInPicture()))
            out.Append(token);
        length = std::max<std::size_t>(length, 1);
        for (const CRTFToken& passed : body.first(length))
            groups.Follow(passed);
    }
    return out.Finish() + (changesFallback ? u"\\uc1 " : u"");
}

std::size_t CRTFMerger::WriteBytes(CRTFSpeller& out, CRTFTokens body, int font) const
{
    // Bytes in the document's own code page read as they are; the fallback of a Unicode escape is never read.
    const int codePage = m_sourceCodePages.GetCodePage(font);
    const auto isText = [](const CRTFToken& token) { return token.kind == Kind::Hex && !token.isFallback; };
    const std::size_t length = std::ranges::find_if_not(body, isText) - body.begin();
    if (length == 0 || codePage == m_nCodePage)
        return 0;
    CRtfBytes bytes;
    for (const CRTFToken& token : body.first(length))
        bytes.Add(token.byte);
    for (const char16_t unit : bytes.Take(codePage))
    {
        if (unit < 0x80)
            out.Append({Kind::Hex, Format(u"\\'%02x", unit)});
        else
            out.AppendText(CStringView(&unit, 1));
    }
    return length;
}
