/*
 * Turns a report's text objects into XHTML markup and the CSS rules that go with it. A plain text
 * written on the page gets a positioned box of its own, while in a table cell it yields bare
 * paragraphs and leaves the box to the cell. Either way the text first settles the paragraphs'
 * kept heights, hands its link values down, then lets them write themselves, and they pass their
 * finished rules back to it. The paragraphs must therefore have been read before writing starts.
 * RTF texts have no paragraph objects: one kind is converted to HTML, the other is escaped and
 * shown in the default font.
 */
#include "xhtml_exports/xhtml/xhtml_text.h"

#include "html_export/markup/html_escaping.h"
#include "html_export/rtf/rtf_to_html.h"
#include "platform/format.h"
#include "platform/text.h"
#include "xhtml_exports/xhtml/xhtml_exporter.h"

namespace
{
constexpr int kBoldWeight = 700;
constexpr float kMillimetresPerPoint = 0.352778f;
constexpr float kThinnestFrame = 0.3f;

// Lengths named SCM are thousandths of a millimetre, so 4233 is 4.233 mm, or about 12 points.
float ToPoints(int scm)
{
    return static_cast<float>(scm) / kMillimetresPerPoint / 1000.0f;
}

CString RotationDeclarations(int degrees)
{
    // The angle is negated because CSS turns clockwise for positive values: 90 becomes
    // rotate(-90deg), a quarter turn to the left.
    return Format(u"-moz-transform:rotate(-%ddeg);-webkit-transform:rotate(-%ddeg);-o-transform:rotate(-%ddeg);"
                  u"-ms-transform:rotate(-%ddeg);transform:rotate(-%ddeg);writing-mode:lr-tb;",
                  degrees, degrees, degrees, degrees, degrees);
}

CStringView TextDecoration(const LOGFONT& font)
{
    // Both lines must share one declaration, since a second text-decoration would replace the
    // first instead of adding to it.
    if (font.lfUnderline && font.lfStrikeOut)
        return u"text-decoration:underline line-through;";
    if (font.lfUnderline)
        return u"text-decoration:underline;";
    return font.lfStrikeOut ? u"text-decoration:line-through;" : u"";
}

/// The font's face, size, colour, weight, slant and decoration as declarations.
CString FontDeclarations(const CFontDescription& font)
{
    // Underline and strikeout are not included, so callers append TextDecoration themselves. Only
    // a weight of exactly 700 gives bold; for other weights nothing is declared.
    CString block = Format(u"font-family:%s;font-size:%0.fpt;color:%s;", ToCssName(font.font.lfFaceName), font.size,
                           CssColor(font.color));
    if (font.font.lfWeight == kBoldWeight)
        block += u"font-weight:bold;";
    if (font.font.lfItalic)
        block += u"font-style:italic;";
    return block;
}

/// The anchor that makes a text or a picture a link's target.
CString WrapInNamedAnchor(const CXHTMLRvObject& object, CString markup)
{
    // -1 means that there is no destination. If both are set, the table of contents number becomes
    // the name.
    const int name = object.m_nTocDestination != -1 ? object.m_nTocDestination : object.m_nIdxDestination;
    if (name == -1)
        return markup;
    return Format(u"<a name=\"%d\">%s</a>", name, markup);
}
} // namespace

// --- Paragraphs ---

CXHTMLRvTextParagraph::CXHTMLRvTextParagraph(CXHTMLRvText& text, CExportTypeXHTML& exporter, const CPropertyNode& node)
    : CXHTMLRvObject(exporter, node), m_text(text), m_nFitStrategy(GetInt(Section::Object, u"FitStrategy", 1)),
      m_bForceWrap(GetInt(Section::Object, u"ForceWrapForOverlongWords") != 0),
      m_bJustified(GetBool(Section::Object, u"Justified"))
{
    const CRect rect = GetRect(Section::Object, u"Rect.SCM");
    m_nLeft = ToPixels(rect.left), m_nTop = ToPixels(rect.top);
    m_nRight = ToPixels(rect.right), m_nBottom = ToPixels(rect.bottom);
}

// Builds the paragraph's rule body, braces included, from its properties, its rotation and the
// kept height. Rotation and kept height must be set beforehand, because the text is written
// straight after.
CString CXHTMLRvTextParagraph::MakeBlock(const CFontDescription& font) const
{
    const float paragraphSpacing = ToPoints(GetInt(Section::Object, u"ParaSpacing.SCM"));
    const float lineSpacing = ToPoints(GetInt(Section::Object, u"LineSpacing.SCM"));
    const float lineHeight = ToPoints(GetInt(Section::Object, u"LineHeight.SCM"));

    CString block = u"{" + FontDeclarations(font);
    block += paragraphSpacing > 0 ? Format(u"margin:0pt 0pt %.2fpt 0pt;", paragraphSpacing) : CString(u"margin:0;");
    // Without extra line spacing the font size alone is the line height. With a LineHeight of 4233
    // and a LineSpacing of 706, the sum is 12 + 2, so 14.00pt.
    block +=
        Format(u"line-height:%.2fpt;", lineSpacing > 0 ? static_cast<double>(lineHeight + lineSpacing) : font.size);
    if (m_dKeptHeight > 0)
        block += Format(u"min-height:%.1fmm;", m_dKeptHeight);
    block += TextDecoration(font.font);
    block += CssTextAlignment(GetInt(Section::Object, u"Alignment"));

    // A paragraph turned by 90 or 270 degrees runs along the cell's height, so that height becomes
    // its width. Otherwise a width is set only for unturned text with fit strategy 0, as the
    // ellipsis needs a limit at which to cut; the spacing is taken off the box's width first.
    if (m_nRotation % 180 != 0)
        block += Format(u"width:%.1fmm;", ToMillimetres(m_text.GetInnerCell().Height()));
    else if (m_nRotation != 180 && m_nFitStrategy == 0 && m_text.GetBoxWidth() > 0)
        block += Format(u"width:%.1fmm;", m_text.GetBoxWidth() - ToMillimetres(m_text.GetSpacingWidth()));

    // Strategy 0 keeps the text on one line and cuts it off. Strategy 1 lets it wrap, breaking
    // inside words if that is forced. Other values add nothing.
    if (m_nFitStrategy == 0)
        block += u"white-space: nowrap; overflow: hidden; text-overflow: ellipsis;";
    else if (m_nFitStrategy == 1)
        block +=
            m_bForceWrap ? u"overflow: hidden;word-break: break-all;" : u"overflow: hidden; text-overflow: ellipsis;";
    // Must follow the alignment above, because the later of two text-align declarations in a rule
    // wins.
    if (m_bJustified)
        block += u"text-align:justify;";
    return block + u"}";
}

CString CXHTMLRvTextParagraph::Write()
{
    CFontDescription font;
    bool isDefault = true;
    // The exporter's default font stands in both when no font can be read and when the one read is
    // marked as the default.
    if (!GetSection(Section::Object).GetFont(u"Font", font, isDefault) || isDefault)
        font = m_exporter.GetDefaultFont();

    // The generated name is a selector with its leading dot. The rule keeps the dot, while the
    // class attribute needs the name without it, hence the substr(1).
    const CString className = m_exporter.GetIdGenerator().NextClassName();
    CString block = MakeBlock(font);
    CString markup = WriteParagraph(m_exporter.ConvertHyperlinks(GetText()), CStringView(className).substr(1));

    switch (m_nRotation)
    {
    case 90:
    {
        const CString rotation = m_exporter.GetIdGenerator().NextRotationClassName();
        // The block is already closed, so this adds a second rule to the same string. CSS measures
        // percentage margins against the containing block's width even at the bottom, so 100%
        // reserves as much height as the unturned text is wide; the negative top margin takes one
        // font size off again.
        block += Format(u"%s:after{ content: \"\";display: block;margin: %s 0 100%%;}", rotation,
                        Format(u"-%0.fpt", font.size));
        markup = Format(u"<div class=\"vertical-text\"><div class=\"rotationBase %s %s\">%s</div></div>",
                        u"rotation90Degree", CStringView(rotation).substr(1), markup);
        break;
    }
    case 180:
        markup = Format(u"<div class=\"%s\">%s</div>", u"rotation180Degree", markup);
        break;
    case 270:
    {
        const CString rotation = m_exporter.GetIdGenerator().NextRotationClassName();
        // The text is turned clockwise about its top left corner, which would leave the line to
        // the left of its box. The shift by one font size brings it back in; CSS applies the
        // rotation first, although it stands last.
        block +=
            Format(u"%s{transform: translate(%0.fpt, 0) rotate(90deg); transform-origin: 0 0;}", rotation, font.size);
        markup = Format(u"<div class=\"vertical-text\"><div class=\"rotationBase rotation270Degree %s\">%s</div></div>",
                        CStringView(rotation).substr(1), markup);
        break;
    }
    default:
        break;
    }
    // Comes after the switch so that the extra rule of a turned paragraph is handed over along
    // with the main one.
    m_text.SetParagraphRule(className, std::move(block));
    return markup;
}

// Keeps this paragraph's height only if the next one starts at or below its bottom edge. With
// edges 0 and 5000, a next top of 5000 keeps 5 mm, whereas a next top of 0, side by side, resets
// the height to 0 and MakeBlock then writes no min-height.
void CXHTMLRvTextParagraph::KeepHeightAbove(const CXHTMLRvTextParagraph& next)
{
    const CRect own = GetRect(Section::Object, u"Rect.SCM"), below = next.GetRect(Section::Object, u"Rect.SCM");
    m_dKeptHeight = own.Height() > 0 && below.top >= own.bottom ? ToMillimetres(own.Height()) : 0;
}

CString CXHTMLRvTextParagraph::WriteInCell()
{
    return Write();
}

// Chooses one anchor at most, as anchors must not be nested. The identifier link comes first, then
// the table of contents source, the index source and last a destination.
CString CXHTMLRvTextParagraph::WriteParagraph(CStringView text, CStringView className) const
{
    if (m_text.IsIdentifierLink())
        return Format(u"<p class=\"%s\"><a href=\"%s\" target=\"_blank\">%s</a></p>", className,
                      CExportTypeXHTML::EscapeAttribute(m_text.GetLinkTarget()), text);
    if (m_nTocSource != -1)
        return WriteSourceLink(text, className, m_nTocSource);
    if (m_nTocDestination == -1 && m_nIdxSource == -1 && m_nIdxDestination == -1)
        return Format(u"<p class=\"%s\">%s</p>", className, text);
    if (m_nIdxSource != -1)
        return WriteSourceLink(text, className, m_nIdxSource);
    // At least one destination is set here, because the test above has already dealt with
    // paragraphs that have no link values.
    return Format(u"<p class=\"%s\"><a name=\"%d\">%s</a></p>", className,
                  m_nTocDestination != -1 ? m_nTocDestination : m_nIdxDestination, text);
}

CString CXHTMLRvTextParagraph::WriteSourceLink(CStringView text, CStringView className, int source) const
{
    // The number is the name that the destination's anchor carries: a source of 7 links to #7 and
    // meets the anchor named 7.
    return Format(u"<p class=\"%s\"><a href=\"#%d\">%s</a></p>", className, source, text);
}

// --- Texts ---

CXHTMLRvText::CXHTMLRvText(CExportTypeXHTML& exporter, const CPropertyNode& node)
    : CXHTMLRvObject(exporter, node), m_nMarginLeft(GetInt(Section::TypeDependent, u"Frame/Left/Spacing.SCM")),
      m_nMarginTop(GetInt(Section::TypeDependent, u"Frame/Top/Spacing.SCM")),
      m_nMarginRight(GetInt(Section::TypeDependent, u"Frame/Right/Spacing.SCM")),
      m_nMarginBottom(GetInt(Section::TypeDependent, u"Frame/Bottom/Spacing.SCM")),
      m_rcInnerCell(GetRect(Section::TypeDependent, u"InnerCellRect.SCM"))
{
    m_bFill = GetBool(Section::TypeDependent, u"bFill");
    const int left = GetInt(Section::TypeDependent, u"Frame/Left/Width", -1);
    const int right = GetInt(Section::TypeDependent, u"Frame/Right/Width", -1);
    const int top = GetInt(Section::TypeDependent, u"Frame/Top/Width", -1);
    const int bottom = GetInt(Section::TypeDependent, u"Frame/Bottom/Width", -1);
    // A width of -1 means that the side is missing; one existing side is enough to make a frame.
    m_bFrame = left != -1 || right != -1 || top != -1 || bottom != -1;
    if (m_bFrame)
    {
        // Widths are stored in hundredths of a millimetre, so 50 becomes 0.5. A missing side ends
        // up as -0.01, which is not a usable width; GetFrameDeclarations goes by the side's
        // present flag instead.
        m_fFrameLeft = static_cast<float>(left) / 100;
        m_fFrameRight = static_cast<float>(right) / 100;
        m_fFrameTop = static_cast<float>(top) / 100;
        m_fFrameBottom = static_cast<float>(bottom) / 100;
    }
    m_nTocDestination = GetInt(Section::TypeDependent, u"Link.TOC.Destination", -1);
    m_nIdxDestination = GetInt(Section::TypeDependent, u"Link.IDX.Destination", -1);
}

// Has to run before Write or WriteInCell; a text without paragraphs is written as a blank. The
// order of the list matters too, since kept heights are worked out between neighbours.
void CXHTMLRvText::ReadParagraphs()
{
    GetSection(Section::TypeDependent)
        .EnumChildren(u"Paragraph", [this](const CPropertyNode& paragraph)
                      { m_listParagraphs.push_back(CreateParagraph(paragraph)); });
}

std::unique_ptr<CXHTMLRvTextParagraph> CXHTMLRvText::CreateParagraph(const CPropertyNode& node)
{
    return std::make_unique<CXHTMLRvTextParagraph>(*this, m_exporter, node);
}

/// The sides that the frame has; a side whose width is below 0.3 mm is one pixel wide.
CString CXHTMLRvText::GetFrameDeclarations() const
{
    CString declarations;
    const auto side = [&](CStringView name, const CSide& frame, float width, LPCWSTR type, LPCWSTR color)
    {
        if (!frame.present)
            return;
        const CStringView style = GetLineStyleName(GetInt(Section::TypeDependent, type));
        const CString colour = CssColor(GetColor(Section::TypeDependent, color));
        // Millimetres are printed with one decimal, so a width of 0.04 would come out as 0.0mm and
        // the side would disappear; the pixel keeps thin lines visible.
        declarations += width < kThinnestFrame
                            ? Format(u"border-%s:1px %s %s;", name, style, colour)
                            : Format(u"border-%s:%.1fmm %s %s;", name, static_cast<double>(width), style, colour);
    };
    side(u"left", m_frameLeft, m_fFrameLeft, u"Frame/Left/Type", u"Frame/Left/Color");
    side(u"right", m_frameRight, m_fFrameRight, u"Frame/Right/Type", u"Frame/Right/Color");
    side(u"top", m_frameTop, m_fFrameTop, u"Frame/Top/Type", u"Frame/Top/Color");
    side(u"bottom", m_frameBottom, m_fFrameBottom, u"Frame/Bottom/Type", u"Frame/Bottom/Color");
    return declarations;
}

// Compares each paragraph with its successor, so the last one is left as it is. The test adds 1 to
// the index rather than subtracting it from the size, which would wrap around for an empty list.
void CXHTMLRvText::KeepStackedHeights()
{
    // Paragraphs set one below the other keep their rectangles' heights, as on the page, not their lines'.
    for (std::size_t index = 0; index + 1 < m_listParagraphs.size(); ++index)
        m_listParagraphs[index]->KeepHeightAbove(*m_listParagraphs[index + 1]);
}

CString CXHTMLRvText::Write()
{
    const CString id = m_exporter.GetIdGenerator().NextElementId(ElementKind::Text);
    m_sCssSelector = u"#" + id;
    const int rotation = GetInt(Section::TypeDependent, u"Rotation.Degrees");
    if (rotation == 90 || rotation == 270)
    {
        // Turned about its centre: width and height change places.
        const double centreX = (m_dLeft + m_dRight) / 2, centreY = (m_dTop + m_dBottom) / 2;
        // Both halves are taken before the edges change. A box from 10 to 50 across and 10 to 30
        // down has its centre at 30, 20 and becomes 20 to 40 across and 0 to 40 down; the CSS
        // rotation then lays it over the original area. The object's own edges are overwritten, so
        // a second call would swap them again.
        const double halfWidth = GetWidthMM() / 2, halfHeight = GetHeightMM() / 2;
        m_dLeft = centreX - halfHeight, m_dRight = centreX + halfHeight;
        m_dTop = centreY - halfWidth, m_dBottom = centreY + halfWidth;
    }
    // CSS margins lie outside the width and height, so they are taken off here: 30 mm with margins
    // of 1000 and 2000 leaves 27 mm.
    const double width = GetWidthMM() - static_cast<double>(m_nMarginRight + m_nMarginLeft) / 1000;
    const double height = GetHeightMM() - static_cast<double>(m_nMarginTop + m_nMarginBottom) / 1000;
    m_sCssBlock = PositionedBlock(width, height);
    if (m_bFill)
        m_sCssBlock += Format(u"background-color:%s;", CssColor(m_crBackground));
    m_sCssBlock += Format(u"z-index:%d;", m_exporter.NextZIndex());
    // CSS expects the order top, right, bottom, left.
    if (m_nMarginLeft != 0 || m_nMarginTop != 0 || m_nMarginRight != 0 || m_nMarginBottom != 0)
        m_sCssBlock +=
            Format(u"margin:%.1fmm %.1fmm %.1fmm %.1fmm;", ToMillimetres(m_nMarginTop), ToMillimetres(m_nMarginRight),
                   ToMillimetres(m_nMarginBottom), ToMillimetres(m_nMarginLeft));
    if (rotation != 0)
        m_sCssBlock += RotationDeclarations(rotation);
    if (m_bFrame)
        m_sCssBlock += GetFrameDeclarations();
    m_sCssBlock += u"}";
    SetCssRule(m_sCssSelector, m_sCssBlock);

    CString markup = Concat({u"<div id=\"", id, u"\">"});
    // Must come before the paragraphs are written, because their rules read the kept height.
    KeepStackedHeights();
    for (const auto& paragraph : m_listParagraphs)
    {
        paragraph->m_nTocDestination = m_nTocDestination;
        markup += paragraph->Write();
    }
    if (m_listParagraphs.empty())
        markup += u"&nbsp;";
    markup += u"</div>";
    return m_sLinkTemplate.empty() ? markup : ApplyLinkTemplate(m_sLinkTemplate, markup);
}

// Writes no element, id or position for the text itself. Link values and rotation are copied to
// the paragraphs before each is written, since they decide its anchor, width and wrapping there.
CString CXHTMLRvText::WriteInCell()
{
    CString markup;
    KeepStackedHeights();
    for (const auto& paragraph : m_listParagraphs)
    {
        paragraph->m_nTocSource = m_nTocSource, paragraph->m_nTocDestination = m_nTocDestination;
        paragraph->m_nTocPage = m_nTocPage, paragraph->m_nIdxSource = m_nIdxSource;
        paragraph->m_nIdxDestination = m_nIdxDestination, paragraph->m_nIdxPage = m_nIdxPage;
        paragraph->m_nRotation = m_nRotation;
        markup += paragraph->WriteInCell();
    }
    // The blank is set in 1pt so that an empty text hardly adds to the row's height.
    return m_listParagraphs.empty() ? CString(u"<div style=\"font-size:1pt;\">&nbsp;</div>") : markup;
}

// --- RTF texts ---

namespace
{
/// The box of an RTF text, with or without its frame's sides and fill.
CString RTFBlock(CStringView id, double left, double top, double width, double height)
{
    // The rule is left open: callers append their declarations and the closing brace.
    return Format(u"#%s{position:absolute;left:%.1fmm;top:%.1fmm;width:%.1fmm;height:%.1fmm;", id, left, top, width,
                  height);
}
} // namespace

CXHTMLRvRTFText::CXHTMLRvRTFText(CExportTypeXHTML& exporter, const CPropertyNode& node) : CXHTMLRvObject(exporter, node)
{
    m_nTocDestination = GetInt(Section::Object, u"Link.TOC.Destination", -1);
    m_nIdxDestination = GetInt(Section::Object, u"Link.IDX.Destination", -1);
}

CString CXHTMLRvRTFText::Write()
{
    const CString id = m_exporter.GetIdGenerator().NextElementId(ElementKind::RTF);
    m_sCssSelector = u"#" + id;
    const int rotation = GetInt(Section::TypeDependent, u"Rotation.Degrees");
    double left = m_dLeft, top = m_dTop, width = GetWidthMM(), height = GetHeightMM();
    if (rotation == 90 || rotation == 270)
    {
        // The same turn about the centre as for plain texts, but on local copies, so the object's
        // edges stay unchanged. Left 10, top 10, width 40 and height 20 become 20, 0, 20 and 40.
        left += (width - height) / 2, top += (height - width) / 2;
        std::swap(width, height);
    }
    m_sCssBlock = RTFBlock(id, left, top, width, height);
    if (rotation != 0)
        m_sCssBlock += RotationDeclarations(rotation);
    m_sCssBlock += FrameSideDeclarations(
        [](CStringView name, const CSide& side)
        {
            // One pixel is added to the width, so a side of width 0 still shows as a line of 1px.
            return Format(u"border-%s-width:%dpx; border-%s-style:solid; border-%s-color:rgb(%d,%d,%d);", name,
                          side.width + 1, name, name, GetRValue(side.color), GetGValue(side.color),
                          GetBValue(side.color));
        });
    if (m_bFill)
        m_sCssBlock += Format(u"background-color:%s;", CssColor(m_crBackground));
    m_sCssBlock += u"}";

    CString content;
    CRTFToHTMLConverter converter(m_exporter.GetRTFOwner(GetWidth()), GetWidthMM());
    CString html;
    // If the conversion fails, the error is recorded with the converter's result and the content
    // stays empty; the box is still written, so the rest of the export can go on. An empty but
    // successful result gets a blank instead.
    if (const int result = converter.Convert(GetString(Section::TypeDependent, u"Text"), html); result != RtfResult::OK)
        m_exporter.DoSetLastError(ExportError::StepFailed, 0, Format(kRTFParsingError, result));
    else
    {
        html = m_exporter.ConvertHyperlinkMarkup(html, false);
        content = html.empty() ? CString(u"&nbsp;") : html;
    }
    // A link around the text stays inside its box.
    if (m_bIdentifierLink)
        content = Format(u"<a href=\"%s\" target=\"_blank\">%s</a>", CExportTypeXHTML::EscapeAttribute(m_sLinkTarget),
                         content);
    // Unlike the link, the named anchor goes around the whole box.
    return WrapInNamedAnchor(*this, Concat({u"<div id=\"", id, u"\">", content, u"</div>"}));
}

CXHTMLRvRTFPlainText::CXHTMLRvRTFPlainText(CExportTypeXHTML& exporter, const CPropertyNode& node)
    : CXHTMLRvObject(exporter, node)
{
    m_nTocDestination = GetInt(Section::Object, u"Link.TOC.Destination", -1);
    m_nIdxDestination = GetInt(Section::Object, u"Link.IDX.Destination", -1);
}

// Shows the text without interpreting it: it is escaped and set in the default font, and rotation,
// frame and fill are not applied.
CString CXHTMLRvRTFPlainText::Write()
{
    const CString id = m_exporter.GetIdGenerator().NextElementId(ElementKind::RTF);
    m_sCssSelector = u"#" + id;
    const CFontDescription& font = m_exporter.GetDefaultFont();
    m_sCssBlock = Concat({RTFBlock(id, m_dLeft, m_dTop, GetWidthMM(), GetHeightMM()), FontDeclarations(font),
                          TextDecoration(font.font), u"}"});
    // Escaping has to happen before the link is put around the text, or the link's own tags would
    // be escaped as well.
    CString content = m_exporter.EscapeHtml(GetString(Section::TypeDependent, u"Text"));
    if (content.empty())
        content = u"&nbsp;";
    if (m_bIdentifierLink)
        content = Format(u"<a href=\"%s\" target=\"_blank\">%s</a>", CExportTypeXHTML::EscapeAttribute(m_sLinkTarget),
                         content);
    return WrapInNamedAnchor(*this, Concat({u"<div id=\"", id, u"\">", content, u"</div>"}));
}
