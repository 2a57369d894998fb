/*
 * Writes rectangles, lines and HTML objects as absolutely positioned div elements. Write normally
 * takes a fresh element id, leaves position, stacking order and look as a rule under that id in
 * m_sCssSelector and m_sCssBlock, and returns the markup. A link template goes around the whole
 * div of a rectangle, but inside the div of an HTML object. A rectangle's shadow is a second
 * element, which is handed straight to the exporter together with its own rule before the
 * rectangle's markup is returned.
 */
#include "xhtml_exports/xhtml/xhtml_shapes.h"

#include "html_export/markup/html_body.h"
#include "platform/format.h"
#include "platform/text.h"
#include "xhtml_exports/xhtml/xhtml_exporter.h"

namespace
{
constexpr int kHorizontalGradient = 2;
constexpr int kVerticalGradient = 3;
constexpr int kLastPlainFill = 3; ///< above it, a picture fills the rectangle
constexpr float kThinnestFrame = 0.3f;

// Inserts both strings unchanged, so the caller has to escape the title first.
CString EmptyDiv(CStringView id, CStringView title)
{
    return Concat({u"<div id=\"", id, u"\" title=\"", title, u"\"></div>"});
}
} // namespace

CXHTMLRvRectangle::CXHTMLRvRectangle(CExportTypeXHTML& exporter, const CPropertyNode& node)
    : CXHTMLRvObject(exporter, node)
{
    m_bFrame = GetBool(Section::TypeDependent, u"bFrame");
    m_bFill = GetBool(Section::TypeDependent, u"bFill");
    if (m_bFrame)
    {
        // The border adds to the CSS width and height, so the box gives up one frame width in each
        // direction: 100 mm with a frame of 1000 is written as 99 mm plus the border.
        m_fFrameWidth = static_cast<float>(GetInt(Section::TypeDependent, u"Width.SCM")) / 1000.0f;
        if (m_fFrameWidth > 0)
        {
            m_dRight -= m_fFrameWidth;
            m_dBottom -= m_fFrameWidth;
        }
    }
    m_crFrame = m_crForeground;
}

// A gradient is chosen by the fill type alone, whatever bFill says. The plain colour comes next,
// and white is the last resort for a rectangle that has a shadow.
CString CXHTMLRvRectangle::GetFillDeclarations(double shadowWidth) const
{
    const int fillType = GetInt(Section::TypeDependent, u"FillType");
    const CString from = CssColor(m_crBackground);
    const CString to = CssColor(GetColor(Section::TypeDependent, u"ColorBG.2", kWhite));
    if (fillType == kHorizontalGradient)
        return Format(u"background:-moz-linear-gradient(0deg, %s, %s);"
                      u"background:-webkit-gradient(linear, left top, right top, from(%s), to(%s));"
                      u"filter:progid:DXImageTransform.Microsoft.Gradient(GradientType=1,StartColorStr='%s',"
                      u"EndColorStr='%s')",
                      from, to, from, to, from, to);
    // The two colours change places in the first declaration because 90 degrees runs from bottom
    // to top in the prefixed syntax, while the other two declarations run from top to bottom.
    if (fillType == kVerticalGradient)
        return Format(u"background:-moz-linear-gradient(90deg, %s, %s);"
                      u"background:-webkit-gradient(linear, left top, left bottom, from(%s), to(%s));"
                      u"filter:progid:DXImageTransform.Microsoft.Gradient(GradientType=0,StartColorStr='%s',"
                      u"EndColorStr='%s')",
                      to, from, from, to, from, to);
    if (m_bFill)
        return Format(u"background-color:%s;", from);
    // An unfilled rectangle is transparent, so without white the shadow beneath would show through
    // its inside.
    return shadowWidth > 0 ? u"background-color:#fff;" : u"";
}

CString CXHTMLRvRectangle::Write()
{
    // Leaves before an id or a z-index is taken, so such a rectangle uses up neither and sets no
    // rule.
    if (GetInt(Section::TypeDependent, u"FillType") > kLastPlainFill)
        return {};
    CString title = GetString(Section::TypeDependent, u"Tooltip");
    if (title.empty())
        title = m_sIdentifier;

    // The sign carries the unit: a positive factor is a percentage, a negative one is 1/1000 mm.
    // Either way half of it is the radius, so 50 gives 25.0% and -4000 gives 2.0mm.
    const float rounding = static_cast<float>(GetInt(Section::TypeDependent, u"dRoundingFactor"));
    const float radius = (rounding < 0 ? rounding / 1000.0f : rounding) / 2;

    const CString id = m_exporter.GetIdGenerator().NextElementId(ElementKind::Rectangle);
    m_sCssSelector = u"#" + id;
    CString border;
    // A frame of 0.25 mm becomes one pixel and one of 0.5 mm stays 0.5mm. A width of zero with the
    // frame switched on also gives the pixel.
    if (m_bFrame)
        border = m_fFrameWidth < kThinnestFrame
                     ? Format(u"border:1px solid %s;", CssColor(m_crFrame))
                     : Format(u"border:%.1fmm solid %s;", static_cast<double>(m_fFrameWidth), CssColor(m_crFrame));

    // A missing width reads as -1 and means no shadow. With 2000, a box 50 mm wide becomes 48 mm,
    // which leaves 2 mm on the right for the shadow to show.
    const int shadowSCM = GetInt(Section::TypeDependent, u"Shadow/Width.SCM", -1);
    const double shadow = shadowSCM == -1 ? 0 : shadowSCM / 1000.0;
    const double width = GetWidthMM() - shadow, height = GetHeightMM() - shadow;
    m_sCssBlock = PositionedBlock(width, height) + Format(u"z-index:%d;", m_exporter.NextZIndex()) + border;
    if (radius > 0)
        m_sCssBlock += Format(u"-moz-border-radius:%.1f%%;-webkit-border-radius:%.1f%%;", radius, radius);
    else if (radius < 0)
        m_sCssBlock += Format(u"-moz-border-radius:%.1fmm;-webkit-border-radius:%.1fmm;", -radius, -radius);
    m_sCssBlock += GetFillDeclarations(shadow) + u"}";

    CString markup = EmptyDiv(id, m_exporter.EscapeReportAttribute(title));
    if (!m_sLinkTemplate.empty())
        markup = ApplyLinkTemplate(m_sLinkTemplate, markup);
    // AddHtml places the shadow at once, ahead of the markup returned below, and its z-index of 0
    // is meant to keep it underneath.
    if (shadowSCM != -1)
        WriteShadow(shadow, width, height);
    return markup;
}

/// The shadow lies under the rectangle and, with it, fills the object's box shifted by the shadow's width.
void CXHTMLRvRectangle::WriteShadow(double shadowWidth, double width, double height)
{
    const CString id = m_exporter.GetIdGenerator().NextElementId(ElementKind::Shadow);
    m_exporter.AddCssRule(u"#" + id,
                          Format(u"{position:absolute;left:%.1fmm;top:%.1fmm;width:%.1fmm;height:%.1fmm;"
                                 u"background-color:%s;z-index:0;}",
                                 m_dLeft + shadowWidth, m_dTop + shadowWidth, width, height,
                                 CssColor(GetColor(Section::TypeDependent, u"Shadow/Color", kWhite))),
                          false);
    m_exporter.AddHtml(Concat({u"<div id=\"", id, u"\"></div>"}));
}

CString CXHTMLRvLine::Write()
{
    const CPoint start = GetPoint(Section::TypeDependent, u"Start.SCM");
    const CPoint end = GetPoint(Section::TypeDependent, u"End.SCM");
    const double across = static_cast<float>(std::abs(end.x - start.x)) / 1000.0f;
    const double down = static_cast<float>(std::abs(end.y - start.y)) / 1000.0f;

    const CString id = m_exporter.GetIdGenerator().NextElementId(ElementKind::Line);
    m_sCssSelector = u"#" + id;
    const double lineWidth = static_cast<float>(GetInt(Section::TypeDependent, u"Width.SCM")) / 1000.0f;
    const CStringView style = GetLineStyleName(GetInt(Section::TypeDependent, u"LineType"));
    const CString color = CssColor(m_crForeground);

    double width = across, height = down;
    CString line;
    switch (m_exporter.GetLineDirection())
    {
    case LineDirection::Horizontal:
        height = lineWidth;
        line = Format(u"border-top:%.1fmm %s %s;margin:%.1fmm 0mm;", lineWidth, style, color,
                      (GetHeightMM() - lineWidth) * 0.5);
        break;
    case LineDirection::Vertical:
        width = lineWidth;
        line = Format(u"border-left:%.1fmm %s %s;margin:0mm %.1fmm;", lineWidth, style, color,
                      (GetWidthMM() - lineWidth) * 0.5);
        break;
    case LineDirection::Oblique:
        break;
    }
    m_sCssBlock = PositionedBlock(width, height) + Format(u"z-index:%d;", m_exporter.NextZIndex()) + line + u"}";
    return EmptyDiv(id, m_exporter.EscapeReportAttribute(m_sIdentifier));
}

CXHTMLRvHTMLObj::CXHTMLRvHTMLObj(CExportTypeXHTML& exporter, const CPropertyNode& node) : CXHTMLRvObject(exporter, node)
{
    m_bFrame = GetBool(Section::TypeDependent, u"bFrame");
    m_bFill = GetBool(Section::TypeDependent, u"bFill");
}

CString CXHTMLRvHTMLObj::Write()
{
    const CString id = m_exporter.GetIdGenerator().NextElementId(ElementKind::HTMLObject);
    m_sCssSelector = u"#" + id;
    m_sCssBlock = PositionedBlock(GetWidthMM(), GetHeightMM()) + Format(u"z-index:%d;}", m_exporter.NextZIndex());

    // The text is not escaped, since it is markup. Its line breaks arrive as comment placeholders
    // and are restored before the body is cut out of the document.
    CString content = GetString(Section::TypeDependent, u"Text");
    ReplaceAll(content, u"<!--CR-->", u"\r");
    ReplaceAll(content, u"<!--LF-->", u"\n");
    content = ExtractHtmlBody(content);
    if (!m_sLinkTemplate.empty())
        content = ApplyLinkTemplate(m_sLinkTemplate, content);
    return Concat({u"<div id=\"", id, u"\">", content, u"</div>"});
}
