/*
 * Turns report text objects, their paragraphs and RTF texts into HTML fragments, in general a
 * table of full width around the text. A text object first tries to become a form control; when
 * that yields nothing, it opens a table and lets its paragraphs write one cell each, in rows of
 * their own. The RTF classes write a table of a single cell, from converted RTF source or from
 * escaped plain text. Two helpers are shared between these writers: OpenTextTable leaves its tag
 * unclosed for further attributes, and MakeFontTags returns a pair of strings that must enclose
 * the content.
 */
#include "html_export/objects/html_text.h"

#include "html_export/html_exporter.h"
#include "html_export/markup/html_escaping.h"
#include "html_export/markup/hyperlink_markup.h"
#include "html_export/objects/html_shapes.h"
#include "html_export/rtf/rtf_to_html.h"

namespace
{
/// The module's own text for the last error of an RTF text that cannot be read, with the reader's result code.

constexpr int kPixelsPerCharacter = 8;
constexpr int kPixelsPerRow = 15;

/// The font element with the tags of its style; the closing tags in the reverse order.
struct CFontTags
{
    CString open, close;
};

// Bold and italic text, for instance, gets an opening string that ends in strong, em and a closing
// string that starts with em, strong and ends with the font element.
CFontTags MakeFontTags(const CFontDescription& font)
{
    CFontTags tags{Format(u"<font face=\"%s\" %s size=\"%d\">", EscapeAttribute(font.font.lfFaceName),
                          CHTMLPropColor(font.color).ToString(), GetHtmlFontSize(font.size)),
                   u"</font>"};
    // The weight must equal FW_BOLD; the other three styles count as set for any value but zero.
    const std::pair<bool, CStringView> styles[] = {
        {font.font.lfWeight == FW_BOLD, u"strong"},
        {font.font.lfItalic != 0, u"em"},
        {font.font.lfUnderline != 0, u"u"},
        {font.font.lfStrikeOut != 0, u"strike"},
    };
    for (const auto& [on, tag] : styles)
    {
        if (on)
        {
            tags.open += Concat({u"<", tag, u">"});
            // Inserting at the front puts the tag opened last first among the closing ones, which
            // keeps the elements properly nested.
            tags.close.insert(0, Concat({u"</", tag, u">"}));
        }
    }
    return tags;
}

/// The table that holds a text, with its frame as the mode draws it.
CString OpenTextTable(int framesMode, bool frame, COLORREF frameColor, const CString& frameStyle)
{
    // In this mode the border attribute stays 0, and the frame comes from the style alone. Both
    // branches return the tag without its closing bracket, so the caller has to write it after
    // adding its own attributes.
    if (framesMode == TextFrames::CellStyles)
    {
        CString out = u"<table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\"";
        if (!frameStyle.empty())
            AppendFormat(out, u" style=\"%s\"", frameStyle);
        return out;
    }
    CString out = Format(u"<table border=\"%d\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\"", frame);
    if (frame)
        out += BorderColorAttribute(frameColor);
    return out;
}

/// "T", "1", "Y" and "X" tick a box.
bool IsTicked(CStringView text)
{
    // Looks at the first character alone and in upper case: "True" and "10" tick the box, "true"
    // and "0" do not. The test for an empty text must come first, since front() needs a character.
    return !text.empty() && CStringView(u"T1YX").find(text.front()) != CStringView::npos;
}
} // namespace

// Option value 1 gives the table border; every other value, 0 included, falls to CSS borders.
int ReadTextFramesMode(int option)
{
    return option == 1 ? TextFrames::Border : TextFrames::CellStyles;
}

CHTMLRvText::CHTMLRvText(CExportTypeHTML& exporter, const CPropertyNode& node)
    : CHTMLRvObject(exporter, node), m_nFramesMode(ReadTextFramesMode(exporter.Options().GetInt(Key::TextFrames)))
{
    m_bFill = GetBool(Section::TypeDependent, u"bFill");
    // The default of -1 stands for a side that the node does not describe. One described side is
    // enough for a frame, even if its width is 0.
    for (const LPCWSTR side : {u"Frame/Left/Width", u"Frame/Top/Width", u"Frame/Right/Width", u"Frame/Bottom/Width"})
        m_bFrame |= GetInt(Section::TypeDependent, side, -1) != -1;
    if (m_bFrame)
        m_crFrame = GetColor(Section::TypeDependent, u"Frame/Color");
    // Paragraphs keep a reference to this text and read its frames mode and link when they write,
    // so the text must outlive them and stay at its address.
    GetSection(Section::TypeDependent)
        .EnumChildren(u"Paragraph", [&](const CPropertyNode& paragraph)
                      { m_paragraphs.push_back(std::make_unique<CHTMLRvTextParagraph>(exporter, paragraph, *this)); });
}

CString CHTMLRvText::GetFirstText() const
{
    return m_paragraphs.empty() ? CString() : m_paragraphs.front()->GetText();
}

// Returns nullopt when the object is to be written as an ordinary text: without a form header,
// without a leading "@" in the identifier, or with a prefix that none of the branches knows.
std::optional<CString> CHTMLRvText::WriteFormControl() const
{
    if (!m_exporter.HasFormHeader() || !m_sIdentifier.starts_with(u'@'))
        return std::nullopt;
    // What follows the prefix names the control. The view points into m_sIdentifier, and the
    // lambda is called just for a prefix that has already matched.
    const auto rest = [this](CStringView prefix) { return CStringView(m_sIdentifier).substr(prefix.size()); };
    const auto is = [this](CStringView prefix) { return m_sIdentifier.starts_with(prefix); };
    // Integer division rounds down, so an object of 100 by 40 pixels gets 12 columns and 2 rows.
    // One of 10 pixels in height would get 0 rows, which the maximum lifts to 1.
    const std::int64_t rows = std::max<std::int64_t>(1, GetHeight() / kPixelsPerRow);
    const std::int64_t columns = GetWidth() / kPixelsPerCharacter;

    if (is(FormPrefix::Edit))
        return Format(u"<input type=\"%s\" name=\"%s\" size=\"%d\" value=\"%s\">", u"text",
                      EscapeAttribute(rest(FormPrefix::Edit)), columns,
                      m_exporter.EscapeReportAttribute(GetFirstText()));
    if (is(FormPrefix::MultiEdit))
    {
        CString texts;
        // The line break goes before each paragraph but the first, so "A" and "B" give "A", a
        // break and "B", with none at the end.
        for (std::size_t index = 0; index < m_paragraphs.size(); ++index)
            texts += (index == 0 ? u"" : u"\r\n") + m_paragraphs[index]->GetText();
        return Format(u"<textarea name=\"%s\" rows=\"%d\" cols=\"%d\">%s</textarea>",
                      EscapeAttribute(rest(FormPrefix::MultiEdit)), rows, columns, EscapeAttribute(texts, true));
    }
    if (is(FormPrefix::ListBox) || is(FormPrefix::ComboBox))
    {
        // Both controls are select elements; a size of 1 makes the browser show a drop-down list,
        // a larger one a list box with that many rows.
        const bool isList = is(FormPrefix::ListBox);
        CString out =
            Format(u"<select name=\"%s\" size=\"%d\">",
                   EscapeAttribute(rest(isList ? FormPrefix::ListBox : FormPrefix::ComboBox)), isList ? rows : 1);
        for (const auto& paragraph : m_paragraphs)
            AppendFormat(out, u"<option value=\"%s\">%s</option>",
                         m_exporter.EscapeReportAttribute(paragraph->GetText()),
                         m_exporter.EscapeHtml(paragraph->GetText()));
        return out + u"</select>";
    }
    for (const auto& [prefix, type] :
         {std::pair{FormPrefix::RadioButton, u"radio"}, {FormPrefix::CheckBox, u"checkbox"}})
    {
        if (is(prefix))
            return WriteTwoPartFormValue(type, IsTicked(GetFirstText()) ? u"checked" : u"", rest(prefix));
    }
    for (const auto& [prefix, type] :
         {std::pair{FormPrefix::Button, u"button"}, {FormPrefix::Reset, u"reset"}, {FormPrefix::Submit, u"submit"}})
    {
        if (is(prefix))
            return Format(u"<input type=\"%s\" name=\"%s\" value=\"%s\">", type, EscapeAttribute(rest(prefix)),
                          m_exporter.EscapeReportAttribute(GetFirstText()));
    }
    return std::nullopt;
}

CString CHTMLRvText::Write()
{
    // A form control replaces the whole table, so neither frame nor background is written for it.
    if (std::optional<CString> control = WriteFormControl())
        return *std::move(control);
    CString out = OpenTextTable(m_nFramesMode, m_bFrame, m_crFrame, GetFrameStyle());
    if (m_bFill)
        out += BackgroundColorAttribute(m_crBackground);
    out += u">\r\n";
    for (std::size_t index = 0; index < m_paragraphs.size(); ++index)
    {
        // Paragraphs set one below the other keep their rectangles' heights, as on the page.
        CHTMLRvTextParagraph& paragraph = *m_paragraphs[index];
        // Must be set before the paragraph writes itself. If one ends at 30 and the next begins at
        // 30 or lower on the page, it keeps its height; if the next begins at 29, they overlap or
        // stand side by side, and it does not. The last paragraph has no successor and never keeps
        // it.
        paragraph.m_bKeepHeight = index + 1 < m_paragraphs.size() && paragraph.GetHeight() > 0 &&
                                  m_paragraphs[index + 1]->m_nTop >= paragraph.m_nBottom;
        out += u"<tr>" + paragraph.Write() + u"</tr>\r\n";
    }
    // A text without paragraphs still gets one cell, so that the table is not left without rows.
    if (m_paragraphs.empty())
        out += u"<tr><td>&nbsp;</td></tr>\r\n";
    out += u"</table>\r\n";
    return out;
}

CHTMLRvTextParagraph::CHTMLRvTextParagraph(CExportTypeHTML& exporter, const CPropertyNode& node,
                                           const CHTMLRvText& text)
    : CHTMLRvObject(exporter, node), m_text(text)
{
    // The text's Write compares the edges of neighbouring paragraphs, so the rectangle has to be
    // known from construction on.
    SetRectangle(node.GetRect(u"Rect.SCM"));
}

CString CHTMLRvTextParagraph::Write()
{
    CString attributes = CHTMLPropAlignment(GetInt(Section::Object, u"Alignment")).ToString();
    // With a fixed height the cell may be taller than its text, which would otherwise be centred
    // vertically.
    if (m_bKeepHeight)
        AppendFormat(attributes, u" valign=\"top\" height=\"%d\"", GetHeight());
    CString out =
        Format(m_text.GetFramesMode() == TextFrames::CellStyles ? u"<td class=\"tdx\" %s>" : u"<td %s>", attributes);
    const CFontTags font = MakeFontTags(GetSection(Section::Object).GetFont(u"Font", m_exporter.GetDefaultFont()));
    // The link encloses the font element, so it is opened before the font tags and closed after
    // them.
    if (m_text.HasIdentifierLink())
        AppendFormat(out, u"<a href=\"%s\">", m_text.GetEscapedLinkTarget());
    out += font.open;
    const CString html = m_exporter.ConvertHyperlinks(GetText());
    // An empty paragraph gets a non-breaking space, which keeps its line from collapsing.
    out += html.empty() ? u"&nbsp;" : html;
    out += font.close;
    if (m_text.HasIdentifierLink())
        out += u"</a>";
    out += u"</td>";
    return out;
}

CString CHTMLRvRTFPlainText::Write()
{
    // This class knows no frames mode: the frame is the table's border, 1 or 0.
    CString out = Format(u"<table border=\"%d\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\"", m_bFrame);
    out += u"><tr><td>";
    if (m_bIdentifierLink)
        AppendFormat(out, u"<a href=\"%s\">", GetLinkTarget());
    const CFontTags font = MakeFontTags(m_exporter.GetDefaultFont());
    const CString text = m_exporter.EscapeHtml(GetString(Section::TypeDependent, u"Text"));
    out += font.open + (text.empty() ? u"&nbsp;" : text) + font.close;
    if (m_bIdentifierLink)
        out += u"</a>";
    out += u"</td></tr></table>\r\n";
    return out;
}

CHTMLRvRTFText::CHTMLRvRTFText(CExportTypeHTML& exporter, const CPropertyNode& node)
    : CHTMLRvObject(exporter, node), m_nFramesMode(ReadTextFramesMode(exporter.Options().GetInt(Key::RTFFrames)))
{
}

CString CHTMLRvRTFText::Write()
{
    CString out = OpenTextTable(m_nFramesMode, m_bFrame, m_crFrame, GetFrameStyle());
    out += m_nFramesMode == TextFrames::CellStyles ? u"><tr><td class=\"tdx\">" : u"><tr><td>";
    if (m_bIdentifierLink)
        AppendFormat(out, u"<a href=\"%s\">", GetLinkTarget());

    const CRect paint = GetRect(Section::TypeDependent, u"PaintRect.SCM");
    // The cast comes before the division to keep the fraction: a width of 12500 gives 12.5, not
    // 12.
    CRTFToHTMLConverter converter(m_exporter.GetRTFOwner(*this), static_cast<double>(paint.Width()) / 1000);
    CString html;
    // On failure the reader's result code goes into the exporter's last error and the converter's
    // output is not used, so no text is added to the cell.
    if (const int result = converter.Convert(GetString(Section::TypeDependent, u"Text"), html); result != RtfResult::OK)
        m_exporter.DoSetLastError(ExportError::StepFailed, 0, Format(kRTFParsingError, result));
    else
    {
        // Hyperlink markup is looked for after the conversion, in the finished HTML, hence the
        // HTML delimiters.
        html = ConvertHyperlinkMarkup(html, kHtmlDelimiters, nullptr);
        out += html.empty() ? u"&nbsp;" : html;
    }
    if (m_bIdentifierLink)
        out += u"</a>";
    out += u"</td></tr></table>\r\n";
    return out;
}
