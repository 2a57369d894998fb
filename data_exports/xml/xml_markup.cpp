/*
 * Builds XML lines as UTF-8 in m_sPending and passes them to the archive in batches. Element names
 * are repaired to legal ones, texts are escaped and reduced to a single line, and CDATA sections
 * keep a text's own line ends. The line methods end in FinishLine, which adds CR LF and flushes a
 * full batch. Close has to come last, since it writes the remainder before it closes the file.
 */
#include "data_exports/xml/xml_markup.h"

#include "platform/encoding.h"
#include "platform/text.h"
#include "platform/xml_text.h"

#include <array>

namespace
{
constexpr std::string_view kLineEnd = "\r\n";

constexpr bool IsAsciiLetter(char32_t c)
{
    // Setting bit 0x20 maps A to Z onto a to z, so one range test covers both cases.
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
} // namespace

CXMLMarkup::CXMLMarkup(CStringView path, int lineBreakCode, int tabCode)
    : m_archive(path, CFile::Mode::Replace), m_nLineBreakCode(lineBreakCode), m_nTabCode(tabCode)
{
}

void CXMLMarkup::AppendName(CStringView name)
{
    if (name.empty())
    {
        m_sPending += '_';
        return;
    }
    // A name may not begin with a digit: "12" becomes "idx12". Illegal characters are replaced one
    // by one, so "a b" becomes "a_b".
    if (IsDigit(name.front()))
        m_sPending += "idx";
    const std::size_t start = m_sPending.size();
    for (const char16_t c : name)
    {
        // Characters are judged one UTF-16 unit at a time, so one outside the basic plane becomes
        // two underscores.
        if (!IsLegalInName(c))
            m_sPending += '_';
        else if (c < 0x80)
            m_sPending += static_cast<char>(c);
        else
            AppendUtf8(m_sPending, CStringView(&c, 1));
    }
    // Dots and hyphens are legal in a name but not at its start, so "-a" is written as "_a".
    if (m_sPending[start] == '.' || m_sPending[start] == '-')
        m_sPending[start] = '_';
}

void CXMLMarkup::AppendEscaped(CStringView text, bool inAttribute)
{
    // An element holds one line: the job's code characters become blanks, and a text's own line ends, tabs and other
    // control characters are dropped.
    const XmlPlace place = inAttribute ? XmlPlace::Attribute : XmlPlace::Content;
    std::size_t run = 0;
    for (std::size_t position = 0; position < text.size(); ++position)
    {
        const char16_t c = text[position];
        // Checked before the limit for control characters: a line break code of 10 gives a blank,
        // while a line feed that is no code character is dropped without one.
        const bool isCodeCharacter = c == m_nLineBreakCode || c == m_nTabCode;
        if (!isCodeCharacter && c >= u' ')
            continue;
        AppendXmlEscaped(m_sPending, text.substr(run, position - run), place);
        if (isCodeCharacter)
            m_sPending += ' ';
        run = position + 1;
    }
    AppendXmlEscaped(m_sPending, text.substr(run), place);
}

void CXMLMarkup::AppendStartTag(CStringView element)
{
    m_sPending += '<';
    AppendName(element);
    m_sPending += '>';
}

void CXMLMarkup::FinishLine()
{
    // Lines are handed to the file's buffer in batches; one by one that would take as long as making them.
    constexpr std::size_t kBatchSize = 16384;
    m_sPending += kLineEnd;
    if (m_sPending.size() >= kBatchSize)
        Flush();
}

void CXMLMarkup::Flush()
{
    m_archive.Write(m_sPending);
    m_sPending.clear();
}

void CXMLMarkup::StartLine(CStringView element, std::initializer_list<CAttribute> attributes)
{
    m_sPending += '<';
    AppendName(element);
    for (const auto& [name, value] : attributes)
    {
        m_sPending += ' ';
        AppendUtf8(m_sPending, name);
        m_sPending += "=\"";
        AppendEscaped(value, true);
        m_sPending += '"';
    }
    m_sPending += '>';
    FinishLine();
}

void CXMLMarkup::EndLine(CStringView element)
{
    m_sPending += "</";
    AppendName(element);
    m_sPending += '>';
    FinishLine();
}

void CXMLMarkup::ValueLine(CStringView element, CStringView text)
{
    // The start tag gets no line end, so the element stays on one line with its text.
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
    // Splits the end mark over two sections: the first ends after the two brackets, the next
    // begins with the angle bracket. It has to follow the filter, because dropping an illegal
    // character from between them can create the mark.
    ReplaceAll(legal, u"]]>", u"]]]]><![CDATA[>");
    StartLine(element);
    RawLine(u"<![CDATA[");
    RawLine(legal);
    RawLine(u"]]>");
    EndLine(element);
}

void CXMLMarkup::RawLine(CStringView markup)
{
    AppendUtf8(m_sPending, markup);
    FinishLine();
}

void CXMLMarkup::Close()
{
    Flush();
    m_archive.Close();
}
