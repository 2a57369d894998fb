/*
 * Builds the RTF text that places boxes, lines and ellipses on the page, as positioned paragraphs
 * or as drawing shapes. A positioned frame takes its colours as indexes from the document's colour
 * table, while a shape writes its colour values directly. WriteShapeStart leaves groups open for
 * its callers to close.
 */
#include "office_exports/rtf/rtf_frames.h"

#include "office_exports/rtf/rtf_text.h"
#include "platform/format.h"

namespace
{
constexpr CStringView kLineEnd = u"\n\r";
constexpr CStringView kPlainParagraph = uR"(\pard\plain\pard\plain )";
constexpr int kTextBoxType = 202;
// Outline widths are in 1/1000 mm, which is 36 EMU: a width of 100 is written as 3600.
constexpr std::int64_t kEmuPerScm = 36;
constexpr std::int64_t kThinnestBorder = 10, kThickestBorder = 75;

CRect WithSomeSize(const CRect& box)
{
    return {box.left, box.top, std::max(box.right, box.left + 1), std::max(box.bottom, box.top + 1)};
}

CString Property(CStringView name, std::int64_t value)
{
    return Format(uR"({\sp{\sn %s}{\sv %d}})", name, value);
}

// Leaves two groups open, \shp and \shpinst: the caller has to add their closing braces.
CString WriteShapeStart(const CRect& box, int type, int zOrder)
{
    return Concat({Format(uR"( {\shp{\*\shpinst\shpleft%d\shptop%d\shpright%d\shpbottom%d)", box.left, box.top,
                          box.right, box.bottom),
                   Format(uR"(\shpfhdr0\shpbxpage\shpbypage\shpwr3\shpwrk0\shpfblwtxt0\shpz%d)", zOrder), kLineEnd,
                   Property(u"shapeType", type), Property(u"fFlipH", 0), Property(u"fFlipV", 0)});
}

CString WriteFillAndLine(std::optional<COLORREF> fill, const std::optional<CRTFOutline>& outline)
{
    CString text = Property(u"fFilled", fill.has_value());
    if (fill)
        text += Property(u"fillColor", *fill);
    text += Property(u"fLine", outline.has_value());
    if (outline)
    {
        text += Concat({Property(u"lineStyle", 0), Property(u"lineDashing", 0), Property(u"lineColor", outline->color),
                        Property(u"lineWidth", outline->width * kEmuPerScm)});
    }
    return text;
}

CString WriteBorders(const CRTFOutline& outline, CRTFColorTable& colors)
{
    // A width of 0 is raised to 10 twips, and 2 mm, about 113 twips, is cut to 75.
    const CString border = Format(uR"(\brdrs\brdrcf%d\brdrw%d)", colors.GetColorIndex(outline.color),
                                  std::clamp(ToTwips(outline.width), kThinnestBorder, kThickestBorder));
    CString text;
    for (const auto& [isFramed, keyword] : {std::pair{outline.top, u"\\brdrt"}, std::pair{outline.bottom, u"\\brdrb"},
                                            std::pair{outline.left, u"\\brdrl"}, std::pair{outline.right, u"\\brdrr"}})
        if (isFramed)
            text += Concat({keyword, border});
    return text;
}

CString WriteShading(const CRTFShading& shading, CRTFColorTable& colors)
{
    // Fetched in a statement of its own: C++ leaves the order of arguments open, and the order of
    // requests decides where new colours land in the table.
    const int background = colors.GetColorIndex(shading.background);
    return Format(uR"(%s\cfpat%d\cbpat%d)", shading.WritePattern(u"\\bg"), colors.GetColorIndex(shading.foreground),
                  background);
}
} // namespace

CString CRTFShading::WritePattern(CStringView prefix) const
{
    constexpr CStringView kHatchings[] = {u"vert", u"horiz", u"cross", u"fdiag", u"bdiag", u"dcross"};
    // Signed arithmetic keeps a plain fill negative: pattern 1 gives -1 and no hatching. Pattern 2
    // gives 0, "vert"; 7 gives 5, "dcross"; 8 wraps round to "vert".
    const std::int64_t hatching = (std::int64_t{pattern} - kPlain - 1) % std::ssize(kHatchings);
    return hatching < 0 ? CString() : Concat({prefix, kHatchings[hatching]});
}

CString CRTFFrameFormat::WritePositionedFrame(CRTFColorTable& colors) const
{
    const CRect place = WithSomeSize(box);
    const CString borders = outline ? WriteBorders(*outline, colors) : CString();
    // A negative \absh makes the height exact, so a box of 400 twips does not grow with its text.
    // The space at the end closes the last keyword before the content.
    return Format(uR"(\pvpg\phpg\posx%d\posy%d\absw%d\absh%d%s%s\dfrmtxtx0\dfrmtxty0 )", place.left, place.top,
                  place.Width(), -place.Height(), shading ? WriteShading(*shading, colors) : CString(), borders);
}

CString CRTFFrameFormat::WrapPositioned(CRTFColorTable& colors, CStringView content) const
{
    // The \par ends the paragraph before; the frame's own stays open until the next frame or
    // kEndOfFrames ends it.
    return Concat({kLineEnd, u"\\par", kLineEnd, kPlainParagraph, WritePositionedFrame(colors), content});
}

CString CRTFFrameFormat::WrapTextBox(CStringView content, int zOrder) const
{
    return Concat({kLineEnd, kPlainParagraph, WriteTextBoxShape(content, zOrder)});
}

CString CRTFFrameFormat::WriteTextBoxShape(CStringView content, int zOrder) const
{
    const std::optional<COLORREF> fill = shading ? std::optional(shading->background) : std::nullopt;
    // A hatching is dropped here, as the fill is the background colour alone. The four braces at
    // the end close the content's group, \shptxt, \shpinst and \shp, so the content has to be
    // balanced in itself.
    return Concat({WriteShapeStart(WithSomeSize(box), kTextBoxType, zOrder), kLineEnd, Property(u"dxTextLeft", 0),
                   Property(u"dyTextTop", 0), Property(u"dxTextRight", 0), Property(u"dyTextBottom", 0), kLineEnd,
                   Property(u"fFitShapeToText", 0), WriteFillAndLine(fill, outline),
                   uR"({\shptxt \pard\plain \widctlpar\adjustright \fs20\cgrid {)", content, u"\\par}}}}"});
}

CString CRTFShape::Write(int zOrder) const
{
    // A line keeps its exact ends: a height of 1 would tilt a level one, and one drawn leftwards
    // would shrink to a width of 1.
    return Concat({WriteShapeStart(type == Type::Line ? box : WithSomeSize(box), static_cast<int>(type), zOrder),
                   WriteFillAndLine(fill, outline), u"}}"});
}
