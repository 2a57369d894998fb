#include "data_exports/xml/xml_markup.h"

#include "platform/text.h"

#include <array>

namespace
{
constexpr CStringView kLineEnd = u"\r\n";

bool IsXmlCharacter(char32_t c)
{
    if (c < u' ')
        return c == u'\t' || c == u'\r' || c == u'\n';
    return c < 0xD800 || (c > 0xDFFF && c != 0xFFFE && c != 0xFFFF);
}

constexpr bool IsAsciiLetter(char32_t c)
{
    return (c | 0x20) >= u'a' && (c | 0x20) <= u'z';
}

/// Beyond ASCII, the letters that every edition of XML 1.0 allows in a name: Latin-1, Greek, Cyrillic, kana, Han,
/// Hangul.
bool IsNameStart(char32_t c)
{
    constexpr std::pair<char32_t, char32_t> kLetters[] = {
        {0xC0, 0xD6},   {0xD8, 0xF6},   {0xF8, 0x131},    {0x141, 0x148},   {0x14A, 0x17E},   {0x391, 0x3A1},
        {0x3A3, 0x3CE}, {0x410, 0x44F}, {0x3041, 0x3094}, {0x30A1, 0x30FA}, {0x4E00, 0x9FA5}, {0xAC00, 0xD7A3},
    };
    if (c < 0x80)
        return IsAsciiLetter(c) || c == u'_';
    return std::ranges::any_of(kLetters, [c](const auto& range) { return c >= range.first && c <= range.second; });
}

bool IsNameCharacter(char16_t c)
{
    return IsNameStart(c) || IsDigit(c) || c == u'.' || c == u'-';
}

/// Most names and texts are plain ASCII; a table answers for those without the range search.
constexpr auto kAsciiNameCharacters = []
{
    std::array<bool, 0x80> table{};
    for (char16_t c = 0; c < static_cast<char16_t>(table.size()); ++c)
        table[c] = IsAsciiLetter(c) || IsDigit(c) || c == u'_' || c == u'.' || c == u'-';
    return table;
}();

bool IsLegalInName(char16_t c)
{
    return c < kAsciiNameCharacters.size() ? kAsciiNameCharacters[c] : IsNameCharacter(c);
}

/// A unit that escaping writes as it is, whatever the job's code characters: printable ASCII but the markup.
constexpr auto kPlainAscii = []
{
    std::array<bool, 0x80> table{};
    for (char16_t c = u' '; c < static_cast<char16_t>(table.size()); ++c)
        table[c] = c != u'&' && c != u'<' && c != u'>' && c != u'"';
    return table;
}();
} // namespace

CXMLMarkup::CXMLMarkup(CStringView path, int lineBreakCode, int tabCode)
    : m_archive(path, CFile::Mode::Replace), m_nLineBreakCode(lineBreakCode), m_nTabCode(tabCode)
{
}

void CXMLMarkup::AppendName(CStringView name)
{
    if (!name.empty() && IsDigit(name.front()))
        m_sPending += u"idx";
    const std::size_t start = m_sPending.size();
    m_sPending += name.empty() ? u"_" : name;
    std::replace_if(
        m_sPending.begin() + static_cast<std::ptrdiff_t>(start), m_sPending.end(),
        [](char16_t c) { return !IsLegalInName(c); }, u'_');
    if (m_sPending[start] == u'.' || m_sPending[start] == u'-')
        m_sPending[start] = u'_';
}

void CXMLMarkup::AppendEscaped(CStringView text, bool inAttribute)
{
    const auto isCodeCharacter = [this](char16_t c) { return c == m_nLineBreakCode || c == m_nTabCode; };
    for (std::size_t position = 0; position < text.size();)
    {
        // Runs of plain text go over as they are.
        const std::size_t runStart = position;
        while (position < text.size() && text[position] < kPlainAscii.size() && kPlainAscii[text[position]] &&
               !isCodeCharacter(text[position]))
            ++position;
        m_sPending.append(text.substr(runStart, position - runStart));
        if (position == text.size())
            break;

        const char32_t c = NextCodePoint(text, position);
        if (static_cast<int>(c) == m_nLineBreakCode || static_cast<int>(c) == m_nTabCode)
            m_sPending += u' ';
        else if (c == u'&')
            m_sPending += u"&amp;";
        else if (c == u'<')
            m_sPending += u"&lt;";
        else if (c == u'>')
            m_sPending += u"&gt;";
        else if (c == u'"' && inAttribute)
            m_sPending += u"&quot;";
        else if (c >= u' ' && IsXmlCharacter(c))
            AppendCodePoint(m_sPending, c);
    }
}

void CXMLMarkup::AppendStartTag(CStringView element)
{
    m_sPending += u'<';
    AppendName(element);
    m_sPending += u'>';
}

void CXMLMarkup::FinishLine()
{
    // Lines are converted and handed over in batches; one by one that would take as long as making them.
    constexpr std::size_t kBatchSize = 8192;
    m_sPending += kLineEnd;
    if (m_sPending.size() >= kBatchSize)
        Flush();
}

void CXMLMarkup::Flush()
{
    WriteUTF8(m_archive, m_sPending);
    m_sPending.clear();
}

void CXMLMarkup::StartLine(CStringView element, std::initializer_list<CAttribute> attributes)
{
    m_sPending += u'<';
    AppendName(element);
    for (const auto& [name, value] : attributes)
    {
        m_sPending.append(u" ").append(name).append(u"=\"");
        AppendEscaped(value, true);
        m_sPending += u'"';
    }
    m_sPending += u'>';
    FinishLine();
}

void CXMLMarkup::EndLine(CStringView element)
{
    m_sPending += u"</";
    AppendName(element);
    m_sPending += u'>';
    FinishLine();
}

void CXMLMarkup::ValueLine(CStringView element, CStringView text)
{
    AppendStartTag(element);
    AppendEscaped(text);
    EndLine(element);
}

void CXMLMarkup::CDataLines(CStringView element, CStringView text)
{
    CString legal;
    for (std::size_t position = 0; position < text.size();)
    {
        if (const char32_t c = NextCodePoint(text, position); IsXmlCharacter(c))
            AppendCodePoint(legal, c);
    }
    ReplaceAll(legal, u"]]>", u"]]]]><![CDATA[>");
    StartLine(element);
    RawLine(u"<![CDATA[");
    RawLine(legal);
    RawLine(u"]]>");
    EndLine(element);
}

void CXMLMarkup::RawLine(CStringView markup)
{
    m_sPending += markup;
    FinishLine();
}

void CXMLMarkup::Close()
{
    Flush();
    m_archive.Close();
}
