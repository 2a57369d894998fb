/*
 * Turns the paragraphs of report texts into RTF: paragraph keywords, then the character format,
 * then the escaped text with its links as fields. The writer reads a node's values into the format
 * it was handed, joins font, colour and text, and lets the format put the paragraph keywords in
 * front. Fonts and colours get their numbers on the way, so writing a paragraph can add entries to
 * the shared numbering.
 */
#include "office_exports/rtf/rtf_paragraph.h"

#include "frame/exporter.h"
#include "office_exports/rtf/rtf_text.h"
#include "platform/web_addresses.h"

namespace
{
CRTFParagraphFormat::Alignment ToAlignment(int engineAlignment)
{
    enum EngineAlignment
    {
        Right = 2,
        Decimal = 4,
        Centered = 6
    };
    using Alignment = CRTFParagraphFormat::Alignment;
    if (engineAlignment == Right || engineAlignment == Decimal)
        return Alignment::Right;
    return engineAlignment == Centered ? Alignment::Centered : Alignment::Left;
}
} // namespace

CString CRTFParagraphFormat::Write(CStringView text) const
{
    constexpr std::size_t kUsualKeywordLength = 64;
    CString out;
    out.reserve(kUsualKeywordLength + text.size());
    if (alignment != Alignment::Left)
        out += alignment == Alignment::Right ? u"\\qr" : u"\\qc";
    if (leftIndent > 0)
        AppendFormat(out, u"\\li%d", leftIndent);
    if (rightIndent > 0)
        AppendFormat(out, u"\\ri%d", rightIndent);
    out.append(framePrefix).append(u"\\sb0");
    if (spaceAfter >= 0)
        AppendFormat(out, u"\\sa%d", spaceAfter);
    // The minus sign makes the distance exact; a positive value would be a minimum that taller
    // text stretches.
    if (lineDistance > 0)
        AppendFormat(out, u"\\sl-%d\\slmult0", lineDistance);
    if (nestingLevel > 0)
        out += u"\\intbl";
    // \intbl alone means level 1, so the level is spelt out from 2 on.
    if (nestingLevel > 1)
        AppendFormat(out, u"\\itap%d", nestingLevel);
    out += u' ';
    if (linkTarget != 0)
        out += WriteLinkField(linkTarget, text);
    else
        out += text;
    // This resets paragraph and character format, so the next paragraph must bring all its
    // keywords along, the frame prefix included.
    if (endsParagraph)
        out += uR"(\par\pard\plain)";
    return out;
}

CString CRTFParagraphWriter::WriteParagraph(const CPropertyNode& paragraph, CRTFParagraphFormat format) const
{
    format.alignment = ToAlignment(paragraph.GetInt(u"Alignment"));
    format.spaceAfter = ToTwips(paragraph.GetInt(u"ParaSpacing.SCM"));
    if (paragraph.GetInt(u"LineSpacing.SCM") >= 1)
        format.lineDistance = ToTwips(paragraph.GetInt(u"LineDistance.SCM"));
    return format.Write(WriteCharFormat(paragraph.GetFont(u"Font", m_exporter.GetDefaultFont())) +
                        WriteText(paragraph.GetString(u"Text")));
}

// Each paragraph waits in `last` until the next one turns up, because only the final one goes
// without \par. With children A, B and C, A is written when B arrives, B when C arrives, and C
// after the enumeration. Without children the empty node is written, which still gives the cell a
// paragraph.
CString CRTFParagraphWriter::WriteCellText(const CPropertyNode& properties, CRTFParagraphFormat format) const
{
    CString text;
    CPropertyNode last;
    format.endsParagraph = true;
    properties.EnumChildren(u"Paragraph",
                            [&](const CPropertyNode& paragraph)
                            {
                                if (last.Exists())
                                    text += WriteParagraph(last, format);
                                last = paragraph;
                            });
    format.endsParagraph = false;
    return text + WriteParagraph(last, format);
}

CString CRTFParagraphWriter::WriteCharFormat(const CFontDescription& description) const
{
    const LOGFONT& font = description.font;
    // \fs counts half points, so size 12 becomes \fs24.
    return Format(uR"(\f%d\fs%d\cf%d%s%s%s%s )", m_numbering.fonts.GetFontIndex(font.lfFaceName, font.lfCharSet),
                  ClampToInt(description.size * 2), m_numbering.colors.GetColorIndex(description.color),
                  font.lfWeight == FW_BOLD ? u"\\b" : u"", font.lfItalic ? u"\\i" : u"",
                  font.lfUnderline ? u"\\ul" : u"", font.lfStrikeOut ? u"\\strike" : u"");
}

CString CRTFParagraphWriter::WriteText(CStringView text) const
{
    // Report texts mark a link as <!--begin:hyperlink="address"-->text<!--end:hyperlink-->.
    constexpr CStringView kBegin = u"<!--begin:hyperlink=\"", kAddressEnd = u"\"-->", kEnd = u"<!--end:hyperlink-->";
    CString out;
    for (;;)
    {
        // A search that starts from npos finds nothing, so a missing part carries through to
        // `end`, and one test covers all. An incomplete mark is then written as ordinary text.
        const std::size_t begin = text.find(kBegin);
        const std::size_t address = begin == CStringView::npos ? begin : begin + kBegin.size();
        const std::size_t addressEnd = text.find(kAddressEnd, address);
        const std::size_t label = addressEnd == CStringView::npos ? addressEnd : addressEnd + kAddressEnd.size();
        const std::size_t end = text.find(kEnd, label);
        if (end == CStringView::npos)
            break;
        out += EncodeText(text.substr(0, begin));
        // The link leads where the other kinds lead it: over HTTP where the address lacks its own scheme.
        const CStringView target = text.substr(address, addressEnd - address);
        out += WriteHyperlinkField(target.empty() ? CString() : GetWebAddressTarget(target),
                                   EncodeText(text.substr(label, end - label)));
        text.remove_prefix(end + kEnd.size());
    }
    return out + EncodeText(text);
}

CString CRTFParagraphWriter::EncodeText(CStringView text) const
{
    // The Unicode numbers of these letters equal their Windows-1252 bytes: ä is U+00E4 and gives
    // \'e4.
    constexpr CStringView kWrittenAsBytes = u"äöüßÄÖÜ";
    CString out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at)
    {
        const char16_t unit = text[at];
        // The report's own codes come before the test for control characters, which would drop
        // them if they are such.
        if (unit == m_exporter.GetLineBreakCode())
            out += u"\r\n\\par ";
        else if (unit == m_exporter.GetTabCode())
            out += u' ';
        else if (const std::size_t lineEnd = GetLineEndLength(text, at); lineEnd > 0)
        {
            // A line end that the text brings along breaks the line, as in the other office formats.
            out += u"\\line ";
            at += lineEnd - 1;
        }
        else if (IsControlCharacter(unit))
            continue;
        else if (unit == u'\\' || unit == u'{' || unit == u'}')
            out.append({u'\\', unit});
        else if (unit < 0x80)
            out += unit;
        else if (kWrittenAsBytes.find(unit) != CStringView::npos)
            AppendFormat(out, u"\\'%x", unit);
        else
            AppendUnicodeEscape(out, unit);
    }
    return out;
}
