/*
 * Tracks the code pages that RTF control words set for the document and its fonts, and decodes
 * gathered bytes with them. A reader passes words to ApplyDocumentWord and ApplyFontWord, asks
 * GetCodePage for the font in use and gives the answer to CRtfBytes::Take. The document's page is
 * looked up only at that question, so a change to it also reaches fonts already listed without a
 * page of their own.
 */
#include "components/rtf/rtf_code_pages.h"

#include "platform/encoding.h"

#include <algorithm>
#include <utility>

namespace
{
constexpr int kWesternCodePage = 1252;

struct CCharset
{
    int charset, codePage;
};

// Sets 77 to 89 are the Macintosh's. Those whose code pages the system lacks and that only extend a Windows
// code page are read in that one: Japanese, Chinese and Korean.
constexpr CCharset kCharsets[] = {
    {0, kWesternCodePage},
    {2, kWesternCodePage},
    {77, 10000},
    {78, 932},
    {79, 949},
    {80, 936},
    {81, 950},
    {82, 1361},
    {83, 10005},
    {84, 10004},
    {85, 10006},
    {86, 10081},
    {87, 10021},
    {88, 10029},
    {89, 10007},
    {128, 932},
    {129, 949},
    {130, 1361},
    {134, 936},
    {136, 950},
    {161, 1253},
    {162, 1254},
    {163, 1258},
    {177, 1255},
    {178, 1256},
    {186, 1257},
    {204, 1251},
    {222, 874},
    {238, 1250},
    {254, 437},
    {255, 850},
};

/// The Macintosh code pages that extend a Windows one, under the number that the system reads.
int Readable(int codePage)
{
    switch (codePage)
    {
    case 10001:
        return 932;
    case 10002:
        return 950;
    case 10003:
        return 949;
    case 10008:
        return 936;
    default:
        return codePage;
    }
}

template <class View>
bool Equals(View name, std::string_view wanted)
{
    // The cast brings the ASCII letter to the view's character type, so one list of words serves
    // narrow and UTF-16 sources. Case counts.
    return std::ranges::equal(name, wanted, [](auto a, char b) { return a == static_cast<decltype(a)>(b); });
}

template <class View>
int CodePageOfSet(View word)
{
    constexpr std::pair<std::string_view, int> kSets[] = {
        {"ansi", kWesternCodePage}, {"mac", 10000}, {"pc", 437}, {"pca", 850}};
    const auto found = std::ranges::find_if(kSets, [&](const auto& set) { return Equals(word, set.first); });
    return found == std::end(kSets) ? 0 : found->second;
}
} // namespace

int CodePageOfRtfCharset(int charset)
{
    const auto found = std::ranges::find(kCharsets, charset, &CCharset::charset);
    return found == std::end(kCharsets) ? 0 : found->codePage;
}

CString DecodeRtfBytes(std::string_view bytes, int codePage)
{
    // Comes before the availability check, so that 10001 is tested and read as 932.
    codePage = Readable(codePage);
    if (!IsCodePageAvailable(codePage))
        return CString(bytes.size(), u'\uFFFD');
    // Walks from the start because a trail byte can have the value of a lead byte. In code page
    // 932 the bytes 82 A0 82 give one pair, then a lone lead byte; whole stays at 2 and one
    // character is decoded.
    std::size_t whole = 0;
    while (whole < bytes.size())
    {
        const bool isLead = IsLeadByte(codePage, static_cast<unsigned char>(bytes[whole]));
        if (isLead && whole + 1 == bytes.size())
            break;
        whole += isLead ? 2 : 1;
    }
    return FromCodePage(bytes.substr(0, whole), codePage);
}

template <class View>
bool CRtfCodePages::ApplyDocumentWord(View name, std::optional<int> number)
{
    if (Equals(name, "deff"))
    {
        m_nDefaultFont = number.value_or(0);
        return true;
    }
    if (Equals(name, "ansicpg"))
    {
        // An empty optional compares less than a number, so a missing, zero or negative number
        // keeps the page in force, though the word still counts as recognised.
        if (number > 0)
            m_nDocument = *number;
        return true;
    }
    // The last word wins: "\ansi\ansicpg1251" ends at 1251, the reverse order at 1252.
    const int codePage = CodePageOfSet(name);
    if (codePage != 0)
        m_nDocument = codePage;
    return codePage != 0;
}

template <class View>
bool CRtfCodePages::ApplyFontWord(int font, View name, std::optional<int> number)
{
    if (!number || !(Equals(name, "fcharset") || Equals(name, "cpg")))
        return false;
    // A code page of its own wins over the character set, whichever comes first.
    const bool isOwn = Equals(name, "cpg");
    const int codePage = isOwn ? *number : CodePageOfRtfCharset(*number);
    // "\cpg0" changes nothing and claims nothing, so a character set can still decide.
    if (isOwn && codePage > 0)
    {
        m_fonts[font] = codePage;
        m_ownCodePages.insert(font);
    }
    else if (!isOwn && !m_ownCodePages.contains(font))
        m_fonts[font] = codePage;
    return true;
}

int CRtfCodePages::GetCodePage(int font) const
{
    const auto found = m_fonts.find(font < 0 ? m_nDefaultFont : font);
    // A stored 0, as "\fcharset1" leaves it, counts like a missing entry.
    return found == m_fonts.end() || found->second <= 0 ? m_nDocument : found->second;
}

CString CRtfBytes::Take(int codePage)
{
    // The exchange empties the buffer for the next run. Taking between the two bytes of a
    // character loses the lead byte, so a run has to be complete first.
    return DecodeRtfBytes(std::exchange(m_sBytes, {}), codePage);
}

// The template bodies are in this source file, so other files link against these instantiations;
// another view type needs lines of its own.
template bool CRtfCodePages::ApplyDocumentWord(std::string_view, std::optional<int>);
template bool CRtfCodePages::ApplyDocumentWord(std::u16string_view, std::optional<int>);
template bool CRtfCodePages::ApplyFontWord(int, std::string_view, std::optional<int>);
template bool CRtfCodePages::ApplyFontWord(int, std::u16string_view, std::optional<int>);
