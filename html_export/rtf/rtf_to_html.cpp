// The writing side of the converter: paragraph tables, spans and characters.
#include "html_export/rtf/rtf_to_html.h"

#include "platform/encoding.h"
#include "platform/format.h"
#include "platform/text.h"

namespace
{
constexpr int kTwipsPerInch = 1440;
constexpr CStringView kSpacer =
    u"<table style=\"border:0;\" cellpadding=\"0\" cellspacing=\"0\"><tr><td></td></tr></table>";

/// Without an owner paragraphs are laid out on this width and resolution.
constexpr std::int64_t kDefaultWidth = 200;
constexpr int kDefaultResolution = 96;

constexpr int kLastControlCharacter = 8;
constexpr char16_t kReplacementCharacter = 0xFFFD;

/// "\u" gives UTF-16 code units one at a time, and a writer may leave half of a pair behind (a high half whose
/// low half went missing, or that a line break parted from it). A half alone is no character: it becomes U+FFFD,
/// as the system's conversion to UTF-8 writes it, so that the page stays valid UTF-8.
void ReplaceLoneSurrogates(CString& text, std::size_t from)
{
    for (std::size_t at = from; at < text.size(); ++at)
    {
        if (IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1]))
            ++at;
        else if (IsHighSurrogate(text[at]) || IsLowSurrogate(text[at]))
            text[at] = kReplacementCharacter;
    }
}
/// Whether the property of that kind differs between the two.
bool Differs(const char_prop& previous, const char_prop& current, int kind)
{
    switch (kind)
    {
    case ipropBold:
        return previous.bold != current.bold;
    case ipropItalic:
        return previous.italic != current.italic;
    case ipropUnderline:
        return previous.underline != current.underline;
    case ipropColor:
        return previous.colour != current.colour;
    case ipropFont:
        return previous.font != current.font;
    case ipropFontSize:
        return previous.size != current.size;
    default:
        return false;
    }
}
} // namespace

CRTFToHTMLConverter::CRTFToHTMLConverter(std::optional<CRTFOwner> owner, double width)
    : m_owner(std::move(owner)), m_dWidth(width), m_nCodePage(1252)
{
}

void CRTFToHTMLConverter::Reset()
{
    *this = CRTFToHTMLConverter(std::move(m_owner), m_dWidth);
}

int CRTFToHTMLConverter::Convert(CStringView rtf, CString& html)
{
    if (m_bFailed)
        Reset();
    m_input = EncodeSource(rtf);
    if (const std::size_t end = m_input.find('\0'); end != std::string::npos)
        m_input.resize(end);
    m_pOut = &html;
    m_bParagraphChanged = true;
    const std::size_t start = html.size();
    const int result = ParseRtf();
    ReplaceLoneSurrogates(html, start);
    m_input.clear();
    m_pOut = nullptr;
    m_bFailed = result != RtfResult::OK;
    return result;
}

CRTFToHTMLConverter::CGeometry CRTFToHTMLConverter::GetGeometry(const para_prop& paragraph) const
{
    const bool hasOwner = m_owner.has_value();
    const std::int64_t width = hasOwner ? m_owner->widthPixels : kDefaultWidth;
    const std::int64_t resolution = hasOwner ? m_owner->resolution : kDefaultResolution;
    CGeometry geometry{width,
                       resolution * paragraph.leftIndent / kTwipsPerInch,
                       resolution * paragraph.rightIndent / kTwipsPerInch,
                       0,
                       0,
                       hasOwner && m_owner->percentaged};
    // An object without width has no room for indents to take a share of.
    if (width > 0)
    {
        geometry.leftPercent = static_cast<double>(geometry.left) * 100 / static_cast<double>(width);
        geometry.rightPercent = static_cast<double>(geometry.right) * 100 / static_cast<double>(width);
    }
    return geometry;
}

void CRTFToHTMLConverter::BeginParagraph()
{
    m_bParagraphOpen = true;
    CString& out = *m_pOut;
    AppendFormat(out, u"<table border=\"%d\" cellpadding=\"0\" cellspacing=\"0\" style=\"width:100%%;\"", 0);
    out += u"><tr>";

    const int lineHeight = m_character.size / 2;
    const CGeometry geometry = GetGeometry(m_paragraph);
    if (m_paragraph.leftIndent <= 0 && m_paragraph.rightIndent <= 0)
        AppendFormat(out, u"<td style=\"line-height:%dpt;", lineHeight);
    else if (geometry.percentaged)
    {
        if (m_paragraph.leftIndent > 0)
            AppendFormat(out, u"<td style=\"width:%.3lf%%;line-height:%dpt;\">%s</td>", geometry.leftPercent,
                         lineHeight, kSpacer);
        AppendFormat(out, u"<td style=\"width:%.3lf%%;line-height:%dpt;",
                     100 - geometry.leftPercent - geometry.rightPercent, lineHeight);
    }
    else
    {
        if (m_paragraph.leftIndent > 0)
            AppendFormat(out, u"<td style=\"width:%d;line-height:%dpt;\">%s</td>", geometry.left, lineHeight, kSpacer);
        AppendFormat(out, u"<td style=\"width:%d;line-height:%dpt;", geometry.width - geometry.right - geometry.left,
                     lineHeight);
    }

    constexpr CStringView kAlignments[] = {u"text-align:left;", u"text-align:right;", u"text-align:center;",
                                           u"text-align:justify;"};
    if (m_paragraph.justification < std::size(kAlignments))
        out += kAlignments[m_paragraph.justification];
    out += u"\">";
}

void CRTFToHTMLConverter::EndParagraph(const para_prop& paragraph)
{
    if (m_bParagraphOpen)
    {
        CString& out = *m_pOut;
        for (; m_nOpenSpanCount > 0; --m_nOpenSpanCount)
            out += u"</span>";
        out += u"</td></tr>";
        if (paragraph.rightIndent > 0)
        {
            const CGeometry geometry = GetGeometry(paragraph);
            if (geometry.percentaged)
                AppendFormat(out, u"<td style=\"width:%.3lf%%;\">%s</td>", geometry.rightPercent, kSpacer);
            else
                AppendFormat(out, u"<td style=\"width:%d;\">%s</td>", geometry.right, kSpacer);
        }
        out += u"</table>\r\n";
    }
    m_bParagraphOpen = false;
}

COLORREF CRTFToHTMLConverter::GetColor(int index) const
{
    // A number that the source's table lacks is the job's colour, as "auto" is in word processors.
    if (index >= 0 && static_cast<std::size_t>(index) < m_colorTable.size())
        return m_colorTable[index];
    return m_owner ? m_owner->defaultColor : 0;
}

CString CRTFToHTMLConverter::GetFontName(int index) const
{
    if (index >= 0 && static_cast<std::size_t>(index) < m_fontNames.size())
        return m_fontNames[index];
    return m_owner ? m_owner->defaultFontFace : CString();
}

void CRTFToHTMLConverter::WriteSpan(int kind, int value, bool widthForm)
{
    CString& out = *m_pOut;
    switch (kind)
    {
    case ipropBold:
        out += u"<span style=\"font-weight:bold;\">";
        break;
    case ipropItalic:
        out += u"<span style=\"font-style:italic;\">";
        break;
    case ipropUnderline:
        out += u"<span style=\"text-decoration:underline;\">";
        break;
    case ipropColor:
    {
        const COLORREF color = GetColor(value);
        AppendFormat(out, u"<span style=\"color:#%02x%02x%02x\">", GetRValue(color), GetGValue(color),
                     GetBValue(color));
        break;
    }
    case ipropFont:
        if (widthForm)
            AppendFormat(out,
                         u"<span style=\"font-family:%s;word-wrap:break-word;width:%.1fmm;display:block;"
                         u"white-space:pre-wrap;word-break:keep-all;\">",
                         ToCssName(GetFontName(value)), m_dWidth);
        else
            AppendFormat(out, u"<span style=\"font-family:%s;\">", ToCssName(GetFontName(value)));
        break;
    case ipropFontSize:
        AppendFormat(out, u"<span style=\"font-size:%dpt;\">", value / 2);
        break;
    default:
        return;
    }
    ++m_nOpenSpanCount;
}

void CRTFToHTMLConverter::CloseSpan()
{
    if (!m_bParagraphOpen)
        return;
    *m_pOut += u"</span>";
    --m_nOpenSpanCount;
}

void CRTFToHTMLConverter::ChangeParagraph()
{
    // Spans never cross a paragraph's table: they close here and open again in the next one, outermost first.
    std::vector<int> reopen;
    while (!m_openSpans.empty())
    {
        CloseSpan();
        reopen.push_back(m_openSpans.back());
        m_openSpans.pop_back();
    }
    if (!m_paragraphStack.empty())
    {
        const para_prop closing = m_paragraphStack.back();
        m_paragraphStack.pop_back();
        EndParagraph(closing);
    }
    BeginParagraph();
    for (auto kind = reopen.rbegin(); kind != reopen.rend(); ++kind)
    {
        const int value = *kind == ipropColor  ? m_character.colour
                          : *kind == ipropFont ? m_character.font
                                               : m_character.size;
        WriteSpan(*kind, value, m_dWidth > 0);
        m_openSpans.push_back(*kind);
    }
    m_paragraphStack.push_back(m_paragraph);
    m_bParagraphChanged = false;
}

std::vector<int>* CRTFToHTMLConverter::GetValueStack(int kind)
{
    switch (kind)
    {
    case ipropColor:
        return &m_openColors;
    case ipropFont:
        return &m_openFonts;
    case ipropFontSize:
        return &m_openSizes;
    default:
        return nullptr;
    }
}

void CRTFToHTMLConverter::UpdateSpans()
{
    constexpr char_prop kNothingApplied{0, 0, 0, -1, -1, -1};
    const char_prop previous = m_applied.value_or(kNothingApplied);
    m_applied.reset();
    CloseChangedSpans(previous);
    OpenNewSpans(previous);
    m_applied = m_character;
}

void CRTFToHTMLConverter::CloseChangedSpans(const char_prop& previous)
{
    const auto differs = [&](int kind) { return Differs(previous, m_character, kind); };
    const bool switchedOff = (differs(ipropBold) && m_character.bold == 0) ||
                             (differs(ipropItalic) && m_character.italic == 0) ||
                             (differs(ipropUnderline) && m_character.underline == 0);
    if (!switchedOff && !differs(ipropColor) && !differs(ipropFont) && !differs(ipropFontSize))
        return;

    // Close from the innermost span until every changed one is closed, and open the unchanged ones again.
    constexpr int kKinds[] = {ipropBold, ipropItalic, ipropUnderline, ipropFont, ipropFontSize, ipropColor};
    auto changed = std::ranges::count_if(kKinds, differs);
    std::vector<std::pair<int, int>> reopen;
    while (changed > 0 && !m_openSpans.empty())
    {
        const int kind = m_openSpans.back();
        m_openSpans.pop_back();
        CloseSpan();
        std::vector<int>* values = GetValueStack(kind);
        int value = 0;
        if (values && !values->empty())
        {
            value = values->back();
            values->pop_back();
        }
        if (differs(kind))
            --changed;
        else
            reopen.emplace_back(kind, value);
    }
    for (auto entry = reopen.rbegin(); entry != reopen.rend(); ++entry)
        OpenSpan(entry->first, entry->second);
}

void CRTFToHTMLConverter::OpenNewSpans(const char_prop& previous)
{
    const auto differs = [&](int kind) { return Differs(previous, m_character, kind); };
    if (differs(ipropBold) && m_character.bold)
        OpenSpan(ipropBold, 0);
    if (differs(ipropItalic) && m_character.italic)
        OpenSpan(ipropItalic, 0);
    if (differs(ipropUnderline) && m_character.underline)
        OpenSpan(ipropUnderline, 0);
    if (differs(ipropFont))
        OpenSpan(ipropFont, m_character.font);
    if (differs(ipropFontSize))
        OpenSpan(ipropFontSize, m_character.size);
    if (differs(ipropColor))
        OpenSpan(ipropColor, m_character.colour);
}

void CRTFToHTMLConverter::OpenSpan(int kind, int value)
{
    m_openSpans.push_back(kind);
    if (std::vector<int>* values = GetValueStack(kind))
        values->push_back(value);
    // Spans set up before the first character are written when the first paragraph opens.
    if (m_bParagraphOpen)
        WriteSpan(kind, value, false);
}

const std::array<char16_t, 256>& CRTFToHTMLConverter::GetCodePageTable(int codePage) const
{
    auto [table, isNew] = m_codePageTables.try_emplace(codePage);
    if (isNew)
    {
        for (int value = 0; value < 256; ++value)
        {
            const char single = static_cast<char>(value);
            const CString decoded = FromCodePage({&single, 1}, codePage);
            table->second[value] = decoded.size() == 1 ? decoded.front() : u'\uFFFD';
        }
    }
    return table->second;
}

std::string CRTFToHTMLConverter::EncodeSource(CStringView rtf) const
{
    // RTF is written in the code page; a character that it lacks still reaches the reader, as a Unicode escape,
    // so that nothing of the text is lost.
    const std::array<char16_t, 256>& table = GetCodePageTable(m_nCodePage);
    std::string bytes;
    bytes.reserve(rtf.size());
    for (const char16_t unit : rtf)
    {
        if (unit < 0x80)
        {
            bytes += static_cast<char>(unit);
            continue;
        }
        const auto byte = std::ranges::find(table.begin() + 0x80, table.end(), unit);
        if (byte != table.end())
            bytes += static_cast<char>(byte - table.begin());
        else
            bytes += ToUtf8(Format(u"\\u%d?", static_cast<std::int16_t>(unit)));
    }
    return bytes;
}

void CRTFToHTMLConverter::PrintChar(CStringView text)
{
    if (m_bParagraphChanged)
        ChangeParagraph();
    for (; m_nPendingBreaks > 0; --m_nPendingBreaks)
        *m_pOut += u"<br />";

    // An XHTML object hands a tab and a line feed on as the job's tab and line-break codes, as its other texts carry
    // them. Every other character, and every character of any other owner, is written as it stands: a character
    // that happens to equal one of the job's codes is text like any other.
    const bool isXHTML = m_owner && m_owner->family == CRTFOwner::Family::XHTML;
    for (const char16_t unit : text)
    {
        if (unit <= kLastControlCharacter)
            continue;
        if (isXHTML && unit == u'\t')
            AppendText(CString(1, static_cast<char16_t>(m_owner->codes.tab)));
        else if (isXHTML && unit == u'\n')
            AppendText(CString(1, static_cast<char16_t>(m_owner->codes.lineBreak)));
        else
            AppendText(CStringView(&unit, 1));
    }
}

void CRTFToHTMLConverter::AppendText(CStringView text)
{
    CString& out = *m_pOut;
    for (const char16_t unit : text)
    {
        // Text of the report, never markup.
        if (AppendMarkupEntity(out, unit))
            continue;
        else if (unit >= u' ' || unit == u'\t' || unit == u'\n')
            out += unit;
    }
}
