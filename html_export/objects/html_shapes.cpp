/*
 * Writes rectangles, pictures and HTML objects as the content of a table cell. The constructors
 * set frame, fill and position on top of what the base class has read. Write then takes the first
 * form that fits: a form control when the identifier asks for one, then a picture, then a coloured
 * table.
 */
#include "html_export/objects/html_shapes.h"

#include "html_export/html_exporter.h"
#include "html_export/markup/html_body.h"
#include "html_export/markup/html_escaping.h"

namespace
{
/// The radio button or check box that the identifier asks for, if it asks for one.
std::optional<CString> WriteChoiceControl(const CHTMLRvObject& object, bool formsOn)
{
    for (const auto& [prefix, type] :
         {std::pair{FormPrefix::RadioButton, u"radio"}, {FormPrefix::CheckBox, u"checkbox"}})
    {
        // A matching prefix without a comma behind it yields an empty text, not nullopt, so the
        // object writes nothing rather than falling back to its picture or table.
        if (HasFormPrefix(object, formsOn, prefix))
            return WriteTwoPartFormValue(type, u"", CStringView(object.m_sIdentifier).substr(prefix.size()));
    }
    return std::nullopt;
}

CString WriteFilledTable(bool frame, std::int64_t height, COLORREF frameColor, bool fill, COLORREF fillColor)
{
    // Leaves the table open: the caller adds the row and the closing tag.
    CString out = Format(u"<table border=\"%d\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%%\" height=\"%d\"",
                         frame, height);
    if (frame)
        out += BorderColorAttribute(frameColor);
    if (fill)
        out += BackgroundColorAttribute(fillColor);
    out += u">";
    return out;
}
} // namespace

CHTMLRvRectangle::CHTMLRvRectangle(CExportTypeHTML& exporter, const CPropertyNode& node, CComPtr<IStream> picture,
                                   CString pictureFile)
    : CHTMLRvObject(exporter, node, std::move(picture), std::move(pictureFile))
{
    m_bFrame = GetBool(Section::TypeDependent, u"bFrame");
    m_bFill = GetBool(Section::TypeDependent, u"bFill");
    if (m_bFrame)
    {
        // The frame's line is drawn inside the rectangle, at the job's unit of measure.
        CRect paint = GetRect(Section::TypeDependent, u"PaintRect.SCM");
        // Half the line's width comes off each side: with an inset of 10, edges 100 and 500 become
        // 110 and 490. ScaleRect and UnscaleRect must stay paired, because SetRectangle expects
        // SCM.
        m_exporter.ScaleRect(paint);
        const std::int64_t inset = m_exporter.ScaleValue(GetInt(Section::TypeDependent, u"Width.SCM")) / 2;
        paint = {paint.left + inset, paint.top + inset, paint.right - inset, paint.bottom - inset};
        m_exporter.UnscaleRect(paint);
        SetRectangle(paint);
    }
    m_crFrame = m_crForeground;
}

CString CHTMLRvRectangle::Write()
{
    // A control returns before the picture is touched, so HasUnwrittenPicture stays true for a
    // picture that was delivered.
    if (std::optional<CString> control = WriteChoiceControl(*this, m_exporter.HasFormHeader()))
        return *std::move(control);
    if (HasPicture())
    {
        // WritePicture would otherwise put a border and a background on the picture's table.
        m_bFrame = false;
        m_bFill = false;
        return WritePicture();
    }
    return WriteFilledTable(m_bFrame, GetHeight(), m_crFrame, m_bFill, m_crBackground) +
           u"<tr><td>&nbsp;</td></tr></table>";
}

CHTMLRvDrawing::CHTMLRvDrawing(CExportTypeHTML& exporter, const CPropertyNode& node, CComPtr<IStream> picture,
                               CString pictureFile, bool centered)
    : CHTMLRvObject(exporter, node, std::move(picture), std::move(pictureFile))
{
    m_bCenterPicture = centered;
}

CString CHTMLRvDrawing::Write()
{
    const bool formsOn = m_exporter.HasFormHeader();
    if (HasFormPrefix(*this, formsOn, FormPrefix::Image))
    {
        // Unlike the choice controls, an image input needs its picture: GetImageTag writes the
        // file and supplies the attributes.
        const CString name = EscapeAttribute(CStringView(m_sIdentifier).substr(FormPrefix::Image.size()));
        return Format(u"<input type=\"%s\" name=\"%s\" %s>", u"image", name, GetImageTag());
    }
    if (std::optional<CString> control = WriteChoiceControl(*this, formsOn))
        return *std::move(control);
    return WritePicture();
}

CHTMLRvHTMLObj::CHTMLRvHTMLObj(CExportTypeHTML& exporter, const CPropertyNode& node) : CHTMLRvObject(exporter, node)
{
    m_bFrame = GetBool(Section::TypeDependent, u"bFrame");
    m_bFill = GetBool(Section::TypeDependent, u"bFill");
}

CString CHTMLRvHTMLObj::Write()
{
    CString html = GetString(Section::TypeDependent, u"Text");
    // The text carries its line ends as comments; they become real ones before the body is cut
    // out.
    ReplaceAll(html, u"<!--CR-->", u"\r");
    ReplaceAll(html, u"<!--LF-->", u"\n");
    return WriteFilledTable(m_bFrame, GetHeight(), m_crFrame, m_bFill, m_crBackground) + u"<tr><td>" +
           ExtractHtmlBody(html) + u"</td></tr></table>";
}
