#include "components/export_assembly/rtf_reader.h"

#include "platform/encoding.h"

#include <map>

namespace
{
/// Deeper groups are read as if they were at this depth; only a damaged text nests so far.
constexpr std::size_t kDeepestGroup = 512;
constexpr int kSystemCodePage = 1252;

enum class Destination
{
    Text,
    FontTable,
    ColorTable,
    Skipped
};

struct CGroupState
{
    CRunFormat format;
    HorizontalAlignment alignment = HorizontalAlignment::Left;
    Destination destination = Destination::Text;
    int font = -1;
    int unicodeSkip = 1;
};

/// The code page of a font's "\fcharset".
int CodePageOfCharset(int charset)
{
    static const std::map<int, int> kCodePages{
        {0, 1252},   {1, 0},      {77, 10000}, {128, 932},  {129, 949},  {134, 936},  {136, 950}, {161, 1253},
        {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874}, {238, 1250}};
    const auto found = kCodePages.find(charset);
    return found == kCodePages.end() || found->second == 0 ? 0 : found->second;
}

bool IsSkippedDestination(std::string_view word)
{
    static constexpr std::string_view kSkipped[] = {
        "stylesheet", "info",      "pict",      "object",    "header",       "footer",
        "headerl",    "headerr",   "headerf",   "footerl",   "footerr",      "footerf",
        "footnote",   "fldinst",   "themedata", "datastore", "listtable",    "listoverridetable",
        "rsidtbl",    "generator", "xmlnstbl",  "mmathPr",   "latentstyles", "colorschememapping",
        "pgdsctbl",   "filetbl",   "revtbl",    "userprops", "nonshppict",   "bkmkstart",
        "bkmkend",    "private"};
    return std::ranges::find(kSkipped, word) != std::end(kSkipped);
}

/// The text that a control word stands for, or none.
std::u16string_view CharacterOfWord(std::string_view word)
{
    // The text has no table, page or column of its own: a row of a table becomes a paragraph with its cells parted
    // by tabs, and a page or column break still parts what stands before it from what follows.
    static const std::map<std::string_view, std::u16string_view> kCharacters{
        {"line", u"\n"},          {"page", u"\n"},        {"column", u"\n"},      {"tab", u"\t"},
        {"cell", u"\t"},          {"nestcell", u"\t"},    {"emdash", u"\u2014"},  {"endash", u"\u2013"},
        {"bullet", u"\u2022"},    {"lquote", u"\u2018"},  {"rquote", u"\u2019"},  {"ldblquote", u"\u201C"},
        {"rdblquote", u"\u201D"}, {"emspace", u"\u2003"}, {"enspace", u"\u2002"}, {"qmspace", u"\u2005"},
        {"zwj", u"\u200D"},       {"zwnj", u"\u200C"}};
    const auto found = kCharacters.find(word);
    return found == kCharacters.end() ? std::u16string_view() : found->second;
}

class CRtfParser
{
public:
    CRtfParser(std::string_view rtf, const CRunFormat& defaultFormat) : m_rtf(rtf), m_defaultFormat(defaultFormat)
    {
        m_state.format = defaultFormat;
        m_paragraphs.emplace_back();
    }

    std::vector<CParagraph> Parse();

private:
    void OpenGroup();
    void CloseGroup();
    void ReadControl();
    void ApplyControlWord(std::string_view word, bool hasParameter, int parameter);
    void ApplySymbol(char symbol);
    void AddByte(char byte);
    void AddText(std::u16string_view text);
    void FlushBytes();
    void EndParagraph();
    void EndRow();
    void SkipUnicodeFallback();
    int GetCodePage() const;

    std::string_view m_rtf;
    std::size_t m_nPosition = 0;
    CRunFormat m_defaultFormat;
    CGroupState m_state;
    std::vector<CGroupState> m_stack;
    std::size_t m_nOverflowDepth = 0;
    std::vector<CParagraph> m_paragraphs;
    std::string m_pendingBytes;                            ///< of a multi-byte character that \' escapes spell out
    std::map<int, std::pair<std::u16string, int>> m_fonts; ///< face and code page
    std::u16string m_fontName;
    std::vector<COLORREF> m_colors;
    int m_nRed = 0, m_nGreen = 0, m_nBlue = 0;
    bool m_bColorGiven = false;
    int m_nDocumentCodePage = kSystemCodePage;
    bool m_bNextDestinationSkipped = false;
};

std::vector<CParagraph> CRtfParser::Parse()
{
    while (m_nPosition < m_rtf.size())
    {
        const char c = m_rtf[m_nPosition];
        if (c == '{')
        {
            ++m_nPosition;
            OpenGroup();
        }
        else if (c == '}')
        {
            ++m_nPosition;
            CloseGroup();
        }
        else if (c == '\\')
            ReadControl();
        else
        {
            ++m_nPosition;
            if (c != '\r' && c != '\n')
                AddByte(c);
        }
    }
    FlushBytes();
    while (m_paragraphs.size() > 1 && m_paragraphs.back().IsEmpty())
        m_paragraphs.pop_back();
    return std::move(m_paragraphs);
}

void CRtfParser::OpenGroup()
{
    FlushBytes();
    if (m_stack.size() == kDeepestGroup)
    {
        ++m_nOverflowDepth;
        return;
    }
    m_stack.push_back(m_state);
}

void CRtfParser::CloseGroup()
{
    FlushBytes();
    if (m_nOverflowDepth > 0)
    {
        --m_nOverflowDepth;
        return;
    }
    if (m_stack.empty())
        return;
    if (m_state.destination == Destination::FontTable && !m_fontName.empty())
        ApplySymbol(';');
    m_state = m_stack.back();
    m_stack.pop_back();
}

void CRtfParser::ReadControl()
{
    ++m_nPosition; // the backslash
    if (m_nPosition == m_rtf.size())
        return;
    const char first = m_rtf[m_nPosition];
    if (!std::isalpha(static_cast<unsigned char>(first)))
    {
        ++m_nPosition;
        if (first == '\'')
        {
            const std::string_view hex = m_rtf.substr(m_nPosition, 2);
            m_nPosition += hex.size();
            if (hex.size() == 2 && std::isxdigit(static_cast<unsigned char>(hex[0])) &&
                std::isxdigit(static_cast<unsigned char>(hex[1])))
                AddByte(static_cast<char>(std::stoi(std::string(hex), nullptr, 16)));
            return;
        }
        ApplySymbol(first);
        return;
    }
    const std::size_t start = m_nPosition;
    while (m_nPosition < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_nPosition])))
        ++m_nPosition;
    const std::string_view word = m_rtf.substr(start, std::min<std::size_t>(m_nPosition - start, 32));
    bool hasParameter = false;
    long long parameter = 0;
    bool negative = false;
    if (m_nPosition < m_rtf.size() && m_rtf[m_nPosition] == '-')
    {
        negative = true;
        ++m_nPosition;
    }
    while (m_nPosition < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_nPosition])))
    {
        hasParameter = true;
        parameter = std::min<long long>(parameter * 10 + (m_rtf[m_nPosition++] - '0'), 1LL << 31);
    }
    if (m_nPosition < m_rtf.size() && m_rtf[m_nPosition] == ' ')
        ++m_nPosition;
    const int value =
        static_cast<int>(std::clamp<long long>(negative ? -parameter : parameter, -(1LL << 31) + 1, (1LL << 31) - 1));
    ApplyControlWord(word, hasParameter, value);
}

void CRtfParser::ApplySymbol(char symbol)
{
    switch (symbol)
    {
    case '\\':
    case '{':
    case '}':
        AddByte(symbol);
        break;
    case '~':
        AddText(u"\u00A0");
        break;
    case '-':
        AddText(u"\u00AD");
        break;
    case '_':
        AddText(u"\u2011");
        break;
    case '*':
        m_bNextDestinationSkipped = true;
        break;
    case ';':
        if (m_state.destination == Destination::FontTable)
        {
            m_fonts[m_state.font].first = std::exchange(m_fontName, {});
        }
        else if (m_state.destination == Destination::ColorTable)
        {
            m_colors.push_back(m_bColorGiven ? RGB(m_nRed, m_nGreen, m_nBlue) : m_defaultFormat.color);
            m_nRed = m_nGreen = m_nBlue = 0;
            m_bColorGiven = false;
        }
        else
            AddByte(symbol);
        break;
    case '\r':
    case '\n':
        EndParagraph();
        break;
    default:
        break;
    }
}

void CRtfParser::ApplyControlWord(std::string_view word, bool hasParameter, int parameter)
{
    FlushBytes();
    if (word == "bin")
    {
        // Binary data is no text in any group; when it claims more than is left, it ends at the text's end.
        if (hasParameter && parameter > 0)
            m_nPosition = std::min(m_rtf.size(), m_nPosition + static_cast<std::size_t>(parameter));
        return;
    }
    const bool on = !hasParameter || parameter != 0;
    if (std::exchange(m_bNextDestinationSkipped, false) && m_state.destination == Destination::Text &&
        word != "fonttbl" && word != "colortbl")
    {
        m_state.destination = Destination::Skipped;
        return;
    }
    if (word == "fonttbl")
        m_state.destination = Destination::FontTable;
    else if (word == "colortbl")
        m_state.destination = Destination::ColorTable;
    else if (IsSkippedDestination(word))
        m_state.destination = Destination::Skipped;
    else if (m_state.destination == Destination::FontTable)
    {
        if (word == "f")
            m_state.font = parameter;
        else if (word == "fcharset")
            m_fonts[m_state.font].second = CodePageOfCharset(parameter);
    }
    else if (m_state.destination == Destination::ColorTable)
    {
        int* channel = word == "red" ? &m_nRed : word == "green" ? &m_nGreen : word == "blue" ? &m_nBlue : nullptr;
        if (channel)
        {
            *channel = std::clamp(parameter, 0, 255);
            m_bColorGiven = true;
        }
    }
    else if (m_state.destination == Destination::Skipped)
        return; // what a skipped group says changes nothing of the text
    else if (word == "ansicpg" && hasParameter)
        m_nDocumentCodePage = parameter;
    else if (word == "par")
        EndParagraph();
    else if (const std::u16string_view character = CharacterOfWord(word); !character.empty())
        AddText(character);
    else if (word == "row" || word == "nestrow")
        EndRow();
    else if (word == "pard" || word == "ql")
        m_state.alignment = HorizontalAlignment::Left;
    else if (word == "qc")
        m_state.alignment = HorizontalAlignment::Center;
    else if (word == "qr")
        m_state.alignment = HorizontalAlignment::Right;
    else if (word == "qj")
        m_state.alignment = HorizontalAlignment::Justified;
    else if (word == "plain")
    {
        const std::u16string face = m_state.format.face;
        m_state.format = m_defaultFormat;
        m_state.format.face = face;
    }
    else if (word == "b")
        m_state.format.bold = on;
    else if (word == "i")
        m_state.format.italic = on;
    else if (word == "ul")
        m_state.format.underline = on;
    else if (word == "ulnone")
        m_state.format.underline = false;
    else if (word == "strike")
        m_state.format.strikeOut = on;
    else if (word == "fs" && hasParameter && parameter > 0)
        m_state.format.size = std::min(parameter, 2000) / 2.0;
    else if (word == "f" && hasParameter)
    {
        m_state.font = parameter;
        const auto font = m_fonts.find(parameter);
        if (font != m_fonts.end() && !font->second.first.empty())
            m_state.format.face = font->second.first;
    }
    else if (word == "cf" && hasParameter)
        m_state.format.color = parameter > 0 && static_cast<std::size_t>(parameter) < m_colors.size()
                                   ? m_colors[static_cast<std::size_t>(parameter)]
                                   : m_defaultFormat.color;
    else if (word == "uc" && hasParameter)
        m_state.unicodeSkip = std::clamp(parameter, 0, 8);
    else if (word == "u" && hasParameter)
    {
        const char16_t unit = static_cast<char16_t>(parameter < 0 ? parameter + 65536 : parameter);
        AddText(std::u16string_view(&unit, 1));
        SkipUnicodeFallback();
    }
}

void CRtfParser::SkipUnicodeFallback()
{
    for (int skipped = 0; skipped < m_state.unicodeSkip && m_nPosition < m_rtf.size(); ++skipped)
    {
        const char c = m_rtf[m_nPosition];
        if (c == '{' || c == '}')
            return;
        if (c == '\\')
        {
            if (m_rtf.substr(m_nPosition, 2) == "\\'")
                m_nPosition = std::min(m_rtf.size(), m_nPosition + 4);
            else
                return;
        }
        else
            ++m_nPosition;
    }
}

int CRtfParser::GetCodePage() const
{
    const auto font = m_fonts.find(m_state.font);
    return font != m_fonts.end() && font->second.second != 0 ? font->second.second : m_nDocumentCodePage;
}

void CRtfParser::AddByte(char byte)
{
    if (m_state.destination == Destination::FontTable)
    {
        if (byte != ';')
            m_fontName += static_cast<char16_t>(static_cast<unsigned char>(byte));
        else
            ApplySymbol(';');
        return;
    }
    if (m_state.destination == Destination::ColorTable && byte == ';')
    {
        ApplySymbol(';');
        return;
    }
    if (m_state.destination != Destination::Text)
        return;
    if (static_cast<unsigned char>(byte) < 0x80 && m_pendingBytes.empty())
    {
        const char16_t unit = static_cast<unsigned char>(byte);
        AddText(std::u16string_view(&unit, 1));
        return;
    }
    m_pendingBytes += byte;
    if (!IsMultiByteCodePage(GetCodePage()))
        FlushBytes();
}

void CRtfParser::FlushBytes()
{
    if (m_pendingBytes.empty())
        return;
    const std::string bytes = std::exchange(m_pendingBytes, {});
    // A text in a code page that the system cannot read shows that it lost characters, rather than other ones.
    const int codePage = GetCodePage();
    AddText(IsCodePageAvailable(codePage) ? FromCodePage(bytes, codePage) : CString(bytes.size(), u'\uFFFD'));
}

void CRtfParser::AddText(std::u16string_view text)
{
    if (m_state.destination != Destination::Text || text.empty())
        return;
    CParagraph& paragraph = m_paragraphs.back();
    paragraph.alignment = m_state.alignment;
    paragraph.endFormat = m_state.format;
    if (!paragraph.runs.empty() && paragraph.runs.back().format == m_state.format)
        paragraph.runs.back().text += text;
    else
        paragraph.runs.push_back({std::u16string(text), m_state.format});
}

void CRtfParser::EndRow()
{
    if (m_state.destination != Destination::Text)
        return;
    FlushBytes();
    std::vector<CRun>& runs = m_paragraphs.back().runs;
    if (!runs.empty() && runs.back().text.ends_with(u'\t'))
    {
        runs.back().text.pop_back();
        if (runs.back().text.empty())
            runs.pop_back();
    }
    EndParagraph();
}

void CRtfParser::EndParagraph()
{
    if (m_state.destination != Destination::Text)
        return;
    FlushBytes();
    m_paragraphs.back().alignment = m_state.alignment;
    if (m_paragraphs.back().runs.empty())
        m_paragraphs.back().endFormat = m_state.format;
    m_paragraphs.emplace_back();
    m_paragraphs.back().endFormat = m_state.format;
}
} // namespace

std::vector<CParagraph> ReadRtfParagraphs(std::string_view rtf, const CRunFormat& defaultFormat)
{
    if (!rtf.starts_with("{\\rtf"))
    {
        CParagraph plain;
        plain.endFormat = defaultFormat;
        if (!rtf.empty())
            plain.runs.push_back({FromCodePage(rtf, CP_ACP), defaultFormat});
        return {plain};
    }
    return CRtfParser(rtf, defaultFormat).Parse();
}
