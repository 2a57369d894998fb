/*
 * Builds a presentation package slide by slide, writing objects into the open slide's markup. The
 * constructor writes master, layout and theme; AddSlide opens a slide part, CloseSlide completes
 * it, and Save lists the slides in the presentation part and closes the package. Drawing methods
 * get their writer from Slide(), which opens a slide if none is open, and pass coordinates through
 * Place and ToEmu, which apply the slide's scale. Elements close when their variables leave scope,
 * so braces and the order of declarations decide how the markup nests.
 */
#include "components/export_assembly/pptx_presentation.h"

#include "platform/encoding.h"

#include <cmath>

namespace
{
constexpr std::string_view kPresentationPart = "ppt/presentation.xml";
constexpr std::string_view kMasterPart = "ppt/slideMasters/slideMaster1.xml";
constexpr std::string_view kLayoutPart = "ppt/slideLayouts/slideLayout1.xml";
constexpr std::string_view kThemePart = "ppt/theme/theme1.xml";
constexpr std::string_view kPresentationML = "http://schemas.openxmlformats.org/presentationml/2006/main";
constexpr std::string_view kApplication = "presentationml";

/// What a slide may measure.
constexpr std::int64_t kSmallestSlide = 914400, kLargestSlide = 51206400;
/// The first ids that the format leaves to slides and to masters and layouts.
constexpr std::uint32_t kFirstSlideId = 256, kFirstMasterId = 2147483648u;
/// What an empty text takes: a point, so that it does not make its row higher.
constexpr int kEmptyTextSize = 100;

std::string_view AlignmentName(HorizontalAlignment alignment)
{
    switch (alignment)
    {
    case HorizontalAlignment::Center:
        return "ctr";
    case HorizontalAlignment::Right:
        return "r";
    case HorizontalAlignment::Justified:
        return "just";
    default:
        return "l";
    }
}

// Writes the two elements that must begin a shape tree, whose element the caller has open. The
// group takes shape id 1, which is why AddSlide sets m_nShapeId to 1 for the shapes that follow.
void WriteGroupStart(CXmlWriter& xml)
{
    {
        auto names = xml.Element("p:nvGrpSpPr");
        xml.Element("p:cNvPr").Attribute("id", 1).Attribute("name", "");
        xml.Element("p:cNvGrpSpPr");
        xml.Element("p:nvPr");
    }
    auto properties = xml.Element("p:grpSpPr");
    // Declared after the properties and so closed before them, which keeps the four elements below
    // inside the transform.
    auto transform = xml.Element("a:xfrm");
    xml.Element("a:off").Attribute("x", 0).Attribute("y", 0);
    xml.Element("a:ext").Attribute("cx", 0).Attribute("cy", 0);
    xml.Element("a:chOff").Attribute("x", 0).Attribute("y", 0);
    xml.Element("a:chExt").Attribute("cx", 0).Attribute("cy", 0);
}

void WriteTransition(CXmlWriter& xml, int transition)
{
    static constexpr std::string_view kTransitions[] = {"",        "p:fade",     "p:push",     "p:wipe",
                                                        "p:split", "p:dissolve", "p:randomBar"};
    // The number is an index into the table: 1 gives "p:fade" and 6 "p:randomBar". 0, negative
    // numbers and 7 or more write no transition.
    if (transition <= 0 || transition >= static_cast<int>(std::size(kTransitions)))
        return;
    auto element = xml.Element("p:transition");
    element.Attribute("spd", "med");
    xml.Element(kTransitions[transition]);
}

/// The one master, of no shapes, whose colour map every slide follows.
void WriteSlideMaster(CPackageWriter& package)
{
    CXmlPart master(package, std::string(kMasterPart), OfficeContentType(kApplication, "slideMaster"));
    master.Start("p:sldMaster")
        .Attribute("xmlns:a", Namespace::DrawingML)
        .Attribute("xmlns:r", Namespace::Relationships)
        .Attribute("xmlns:p", kPresentationML);
    {
        auto slide = master.Element("p:cSld");
        auto tree = master.Element("p:spTree");
        WriteGroupStart(master);
    }
    master.Element("p:clrMap")
        .Attribute("bg1", "lt1")
        .Attribute("tx1", "dk1")
        .Attribute("bg2", "lt2")
        .Attribute("tx2", "dk2")
        .Attribute("accent1", "accent1")
        .Attribute("accent2", "accent2")
        .Attribute("accent3", "accent3")
        .Attribute("accent4", "accent4")
        .Attribute("accent5", "accent5")
        .Attribute("accent6", "accent6")
        .Attribute("hlink", "hlink")
        .Attribute("folHlink", "folHlink");
    {
        auto layouts = master.Element("p:sldLayoutIdLst");
        // Masters and layouts share one range of ids, so the layout takes 2147483649, the one
        // after the master's. The "rId1" is written out here and counts on WriteFixedParts
        // relating the layout to the master before the theme.
        master.Element("p:sldLayoutId").Attribute("id", kFirstMasterId + 1).Attribute("r:id", "rId1");
    }
    master.End();
    master.Close();
}

/// The layout of every slide: blank, since each slide places its own shapes.
void WriteBlankLayout(CPackageWriter& package)
{
    CXmlPart layout(package, std::string(kLayoutPart), OfficeContentType(kApplication, "slideLayout"));
    layout.Start("p:sldLayout")
        .Attribute("xmlns:a", Namespace::DrawingML)
        .Attribute("xmlns:r", Namespace::Relationships)
        .Attribute("xmlns:p", kPresentationML)
        .Attribute("type", "blank")
        .Attribute("preserve", 1);
    {
        auto slide = layout.Element("p:cSld");
        slide.Attribute("name", "Blank");
        auto tree = layout.Element("p:spTree");
        WriteGroupStart(layout);
    }
    {
        auto colors = layout.Element("p:clrMapOvr");
        layout.Element("a:masterClrMapping");
    }
    layout.End();
    layout.Close();
}

void WriteColorScheme(CXmlWriter& theme)
{
    auto scheme = theme.Element("a:clrScheme");
    scheme.Attribute("name", "Ravora");
    // The format fixes this order of the twelve colours, so entries may change their values but
    // not their places.
    const std::pair<const char*, COLORREF> colors[] = {
        {"a:dk1", RGB(0, 0, 0)},           {"a:lt1", RGB(255, 255, 255)},    {"a:dk2", RGB(31, 56, 100)},
        {"a:lt2", RGB(231, 230, 230)},     {"a:accent1", RGB(68, 114, 196)}, {"a:accent2", RGB(237, 125, 49)},
        {"a:accent3", RGB(165, 165, 165)}, {"a:accent4", RGB(255, 192, 0)},  {"a:accent5", RGB(91, 155, 213)},
        {"a:accent6", RGB(112, 173, 71)},  {"a:hlink", RGB(5, 99, 193)},     {"a:folHlink", RGB(149, 79, 114)}};
    for (const auto& [name, color] : colors)
    {
        auto entry = theme.Element(name);
        WriteColor(theme, color);
    }
}

void WriteFontScheme(CXmlWriter& theme)
{
    auto fonts = theme.Element("a:fontScheme");
    fonts.Attribute("name", "Ravora");
    for (const char* kind : {"a:majorFont", "a:minorFont"})
    {
        auto font = theme.Element(kind);
        theme.Element("a:latin").Attribute("typeface", "Arial");
        // The format requires the East Asian and complex script entries even when they name no
        // font.
        theme.Element("a:ea").Attribute("typeface", "");
        theme.Element("a:cs").Attribute("typeface", "");
    }
}

/// Three of each style that the format asks for, in the placeholder colour: the slides' shapes state their own.
void WriteFormatScheme(CXmlWriter& theme)
{
    auto formats = theme.Element("a:fmtScheme");
    formats.Attribute("name", "Ravora");
    const auto writePlaceholderFills = [&theme]
    {
        for (int i = 0; i < 3; ++i)
        {
            auto fill = theme.Element("a:solidFill");
            theme.Element("a:schemeClr").Attribute("val", "phClr");
        }
    };
    {
        auto fills = theme.Element("a:fillStyleLst");
        writePlaceholderFills();
    }
    {
        auto lines = theme.Element("a:lnStyleLst");
        // In EMU, of which a point has 12700: half a point, one point and one and a half.
        for (const int width : {6350, 12700, 19050})
        {
            auto line = theme.Element("a:ln");
            line.Attribute("w", width);
            auto fill = theme.Element("a:solidFill");
            theme.Element("a:schemeClr").Attribute("val", "phClr");
        }
    }
    {
        auto effects = theme.Element("a:effectStyleLst");
        for (int i = 0; i < 3; ++i)
        {
            auto effect = theme.Element("a:effectStyle");
            theme.Element("a:effectLst");
        }
    }
    auto backgrounds = theme.Element("a:bgFillStyleLst");
    writePlaceholderFills();
}

void WriteTheme(CPackageWriter& package)
{
    CXmlPart theme(package, std::string(kThemePart), "application/vnd.openxmlformats-officedocument.theme+xml");
    theme.Start("a:theme").Attribute("xmlns:a", Namespace::DrawingML).Attribute("name", "Ravora");
    {
        auto elements = theme.Element("a:themeElements");
        WriteColorScheme(theme);
        WriteFontScheme(theme);
        WriteFormatScheme(theme);
    }
    theme.End();
    theme.Close();
}
} // namespace

// The media parts keep a reference to the package, so the package has to be constructed before
// them.
CPptxPresentation::CPptxPresentation(CStringView path) : m_package(path), m_media(m_package, "ppt/media/")
{
    WriteFixedParts();
}

CPptxPresentation::~CPptxPresentation() = default;

// One unit is 1/1000 mm, or 36 EMU. On a slide scaled by 0.5, a length of 1000 (1 mm) becomes
// 18000 EMU rather than 36000.
Emu CPptxPresentation::ToEmu(double scm) const
{
    return ScmToEmu(scm * m_dScale);
}

CPlacement CPptxPresentation::Place(double left, double top, double right, double bottom) const
{
    return CPlacement::FromCorners(ToEmu(left), ToEmu(top), ToEmu(right), ToEmu(bottom));
}

// Lines are at least a quarter of a point wide, so a width of 0 still shows. The mask keeps the
// three colour bytes and drops the highest one.
COutline CPptxPresentation::Outline(double widthScm, std::int32_t lineType, COLORREF color) const
{
    return {std::max<Emu>(ToEmu(widthScm), kEmuPerPoint / 4), color & 0xFFFFFF, COutline::DashOf(lineType)};
}

// In hundredths of a point, as the format counts: 10.5 points on a slide scaled by 0.5 become 525.
// The bounds are 1 and 4000 points.
int CPptxPresentation::FontSize(const CRunFormat& format) const
{
    return std::clamp(static_cast<int>(std::lround(format.size * m_dScale * 100)), 100, 400000);
}

void CPptxPresentation::WriteFixedParts()
{
    m_package.AddRelationship(CPackageWriter::kRoot, OfficeRelationship("officeDocument"),
                              std::string(kPresentationPart));
    // The layout comes first because the master's markup names it as "rId1".
    m_package.AddRelationship(kMasterPart, OfficeRelationship("slideLayout"), "../slideLayouts/slideLayout1.xml");
    m_package.AddRelationship(kMasterPart, OfficeRelationship("theme"), "../theme/theme1.xml");
    m_package.AddRelationship(kLayoutPart, OfficeRelationship("slideMaster"), "../slideMasters/slideMaster1.xml");
    WriteSlideMaster(m_package);
    WriteBlankLayout(m_package);
    WriteTheme(m_package);
}

void CPptxPresentation::AddSlide(std::int64_t widthScm, std::int64_t heightScm, int transition)
{
    // Comes before anything else changes: text areas and tables still open are written now and
    // need the old slide's scale, part name and writer.
    CloseSlide();
    const std::size_t number = m_slideRelationships.size() + 1;
    m_sSlidePart = "ppt/slides/slide" + std::to_string(number) + ".xml";
    m_slideRelationships.push_back(m_package.AddRelationship(kPresentationPart, OfficeRelationship("slide"),
                                                             "slides/slide" + std::to_string(number) + ".xml"));
    m_package.AddRelationship(m_sSlidePart, OfficeRelationship("slideLayout"), "../slideLayouts/slideLayout1.xml");
    if (number == 1)
    {
        // Only the first slide sets the size of the presentation. A page outside the limits is
        // brought to the nearer one.
        m_nWidth = std::clamp<std::int64_t>(ScmToEmu(static_cast<double>(widthScm)), kSmallestSlide, kLargestSlide);
        m_nHeight = std::clamp<std::int64_t>(ScmToEmu(static_cast<double>(heightScm)), kSmallestSlide, kLargestSlide);
    }
    // A presentation has one slide size: a page of another size is scaled to fit it.
    const double width = ScmToEmu(static_cast<double>(widthScm)), height = ScmToEmu(static_cast<double>(heightScm));
    // After a first slide of 297000 by 210000, a page of 210000 by 297000 has the ratios 1.414 and
    // 0.707, and the smaller one becomes its scale. The cap of 1 keeps smaller pages from being
    // enlarged, and a size of zero or less leaves the scale at 1. The page's own size is used
    // unclamped, so a first page above the largest size is scaled down too.
    m_dScale = width > 0 && height > 0 ? std::min(1.0, std::min(m_nWidth / width, m_nHeight / height)) : 1.0;
    m_nTransition = transition;
    m_nShapeId = 1;
    m_pSlide = std::make_unique<CXmlPart>(m_package, m_sSlidePart, OfficeContentType(kApplication, "slide"));
    m_pSlide->Start("p:sld")
        .Attribute("xmlns:a", Namespace::DrawingML)
        .Attribute("xmlns:r", Namespace::Relationships)
        .Attribute("xmlns:p", kPresentationML);
    // Start, not Element, since these two stay open after this method returns. CloseSlide ends
    // them by hand.
    m_pSlide->Start("p:cSld");
    m_pSlide->Start("p:spTree");
    WriteGroupStart(*m_pSlide);
}

// The writer of the open slide. Opening the default slide, an A4 page upright, also sets the scale
// and the part name, so methods call this before they use either. The reference ends with the
// slide.
CXmlWriter& CPptxPresentation::Slide()
{
    // Objects before the first page still need a slide to stand on.
    if (!m_pSlide)
        AddSlide(210000, 297000, 0);
    return *m_pSlide;
}

void CPptxPresentation::CloseSlide()
{
    if (!m_pSlide)
        return;
    // Must run while m_pSlide is set and the shape tree is open: the text boxes and tables are
    // written through Slide(), which would otherwise begin a new slide.
    WriteOpenContent();
    CXmlWriter& xml = *m_pSlide;
    xml.End(); // shape tree
    xml.End(); // common slide data
    {
        auto colors = xml.Element("p:clrMapOvr");
        xml.Element("a:masterClrMapping");
    }
    // The format wants the transition after the colour map, so it is kept in m_nTransition until
    // now.
    WriteTransition(xml, m_nTransition);
    xml.End();
    m_pSlide->Close();
    m_pSlide.reset();
    // No shape can be added to this part any more, so its relationship ids are of no further use.
    m_media.ForgetSource(m_sSlidePart);
}

std::string CPptxPresentation::RelateLink(std::u16string_view address)
{
    return m_media.RelateLink(m_sSlidePart, address);
}

// Writes the non-visual properties that each shape begins with; the caller has the shape's element
// open. The id is also part of the name, so a rectangle with id 7 is called "Rectangle 7".
void CPptxPresentation::WriteNames(std::string_view element, std::string_view shapeKind, std::string_view name,
                                   bool isTextBox)
{
    CXmlWriter& xml = Slide();
    auto names = xml.Element(element);
    const std::uint32_t id = NextShapeId();
    xml.Element("p:cNvPr").Attribute("id", id).Attribute("name", std::string(name) + " " + std::to_string(id));
    if (isTextBox)
        xml.Element(shapeKind).Attribute("txBox", 1);
    else if (shapeKind == "p:cNvGraphicFramePr")
    {
        // The frame of a table also gets a lock against grouping, nested in its properties.
        auto frame = xml.Element(shapeKind);
        xml.Element("a:graphicFrameLocks").Attribute("noGrp", 1);
    }
    else
        xml.Element(shapeKind);
    xml.Element("p:nvPr");
}

void CPptxPresentation::AddRect(const RectRecord& rect)
{
    // Comes first because it may open the default slide, which sets the scale used in the next
    // lines.
    CXmlWriter& xml = Slide();
    const std::vector<CSide> sides = SidesOfRecord(rect, 36.0 * m_dScale);
    // With all four sides present the rectangle carries the outline itself, taken from the first
    // side. Otherwise it has none, and each side present becomes a line of its own, written after
    // the rectangle and so lying over its fill.
    const bool isFramed = std::ranges::all_of(sides, [](const CSide& side) { return side.present; });
    const CPlacement placement = Place(rect.left, rect.top, rect.right, rect.bottom);
    {
        auto shape = xml.Element("p:sp");
        WriteNames("p:nvSpPr", "p:cNvSpPr", "Rectangle");
        WriteShapeProperties(xml, "p:spPr", placement, "rect",
                             CFill::FromRecord(rect.fillType, rect.fillColor, rect.secondFillColor),
                             isFramed ? sides[0].outline : COutline{});
    }
    if (isFramed)
        return;
    const std::array<CPlacement, 4> edges = SideLinesOf(placement);
    // The sides and the edges are matched by index, so both must keep the same order: left, top,
    // right, bottom.
    for (std::size_t i = 0; i < sides.size(); ++i)
        if (sides[i].present)
        {
            auto line = xml.Element("p:cxnSp");
            WriteNames("p:nvCxnSpPr", "p:cNvCxnSpPr", "Line");
            WriteShapeProperties(xml, "p:spPr", edges[i], "line", {}, sides[i].outline);
        }
}

void CPptxPresentation::AddOval(const OvalRecord& oval)
{
    CXmlWriter& xml = Slide();
    auto shape = xml.Element("p:sp");
    WriteNames("p:nvSpPr", "p:cNvSpPr", "Ellipse");
    WriteShapeProperties(xml, "p:spPr", Place(oval.left, oval.top, oval.right, oval.bottom), "ellipse",
                         CFill::FromRecord(oval.fillMode, oval.fillColor, oval.secondFillColor),
                         Outline(oval.lineWidth, oval.lineType, oval.lineColor));
}

void CPptxPresentation::AddLine(const LineRecord& line)
{
    CXmlWriter& xml = Slide();
    auto shape = xml.Element("p:cxnSp");
    WriteNames("p:nvCxnSpPr", "p:cNvCxnSpPr", "Line");
    // The ends may come in any order: a line drawn upwards or leftwards keeps its direction in the
    // placement's flips.
    WriteShapeProperties(xml, "p:spPr", Place(line.x0, line.y0, line.x1, line.y1), "line", {},
                         Outline(line.width, line.lineType, line.color));
}

void CPptxPresentation::AddImage(const PictureRecord& picture)
{
    // Called even for an empty path, so the slide exists. It must come before Relate, which needs
    // m_sSlidePart.
    CXmlWriter& xml = Slide();
    if (picture.path.empty())
        return;
    const std::string id = m_media.Relate(m_sSlidePart, picture.path.View());
    // No id means a file that could not be read or is no known picture. Leaving before the element
    // is opened keeps an empty picture out of the slide.
    if (id.empty())
        return;
    auto element = xml.Element("p:pic");
    WriteNames("p:nvPicPr", "p:cNvPicPr", "Picture");
    WritePictureFill(xml, "p:blipFill", id);
    auto properties = xml.Element("p:spPr");
    WriteTransform(xml, Place(picture.left, picture.top, picture.right, picture.bottom));
    WritePresetGeometry(xml, "rect");
    if (picture.frameWidth > 0)
        WriteOutline(xml, {std::max<Emu>(1, ToEmu(picture.frameWidth)), ColorOf(picture.frameColor)});
}

void CPptxPresentation::WriteTextBox(const CTextArea& area)
{
    CXmlWriter& xml = Slide();
    const std::vector<CSide> sides = SidesOfRecord(area.rect, 36.0 * m_dScale);
    // Unlike in AddRect, one side is enough: the first one present gives its outline to the whole
    // box.
    const auto framed = std::ranges::find_if(sides, [](const CSide& side) { return side.present; });
    CPlacement placement = Place(area.rect.left, area.rect.top, area.rect.right, area.rect.bottom);
    const std::string_view vertical = VerticalTextOf(area.rotation);
    // Quarter turns go into the text direction and leave the box upright: 90 degrees becomes
    // "vert270" with a rotation of 0. An angle such as 45 turns the box instead.
    placement.rotation = vertical.empty() ? area.rotation : 0;
    auto shape = xml.Element("p:sp");
    WriteNames("p:nvSpPr", "p:cNvSpPr", "Text", true);
    WriteShapeProperties(xml, "p:spPr", placement, "rect",
                         CFill::FromRecord(area.rect.fillType, area.rect.fillColor, area.rect.secondFillColor),
                         framed == sides.end() ? COutline{} : framed->outline);
    WriteTextBody("p:txBody", area.paragraphs, true, VerticalAlignment::Top, vertical);
}

std::string_view CPptxPresentation::AnchorName(VerticalAlignment alignment)
{
    switch (alignment)
    {
    case VerticalAlignment::Middle:
        return "ctr";
    case VerticalAlignment::Bottom:
        return "b";
    default:
        return "t";
    }
}

// Writes a text body under the element name given. The insets are all 0 and autofit is off, so the
// text keeps its size and begins right at the edge of its box.
void CPptxPresentation::WriteTextBody(std::string_view element, const std::vector<CParagraph>& paragraphs, bool wraps,
                                      VerticalAlignment alignment, std::string_view vertical)
{
    CXmlWriter& xml = Slide();
    auto body = xml.Element(element);
    {
        auto properties = xml.Element("a:bodyPr");
        properties.Attribute("wrap", wraps ? "square" : "none")
            .Attribute("lIns", 0)
            .Attribute("tIns", 0)
            .Attribute("rIns", 0)
            .Attribute("bIns", 0)
            .Attribute("rtlCol", 0)
            .Attribute("anchor", AnchorName(alignment));
        if (!vertical.empty())
            properties.Attribute("vert", vertical);
        xml.Element("a:noAutofit");
    }
    xml.Element("a:lstStyle");
    for (const CParagraph& paragraph : paragraphs)
        WriteParagraph(paragraph);
    // The format requires at least one paragraph in a body, so an empty one of 1 point stands in.
    if (paragraphs.empty())
    {
        auto paragraph = xml.Element("a:p");
        xml.Element("a:endParaRPr").Attribute("lang", "en-US").Attribute("sz", kEmptyTextSize);
    }
}

// Used for runs, line breaks and the end mark of a paragraph. The attributes have to be complete
// before the first child is written, and the children follow the order of the format: fill, fonts,
// link.
void CPptxPresentation::WriteRunProperties(std::string_view element, const CRunFormat& format, std::u16string_view link)
{
    CXmlWriter& xml = Slide();
    auto properties = xml.Element(element);
    properties.Attribute("lang", "en-US").Attribute("sz", FontSize(format));
    properties.Attribute("b", format.bold ? 1 : 0).Attribute("i", format.italic ? 1 : 0);
    if (format.underline)
        properties.Attribute("u", "sng");
    if (format.strikeOut)
        properties.Attribute("strike", "sngStrike");
    properties.Attribute("dirty", 0);
    WriteFill(xml, {CFill::Kind::Solid, format.color});
    xml.Element("a:latin").Attribute("typeface", format.face);
    xml.Element("a:ea").Attribute("typeface", format.face);
    xml.Element("a:cs").Attribute("typeface", format.face);
    // The link's address is stored as a relationship of this slide; the run holds only its id.
    if (!link.empty())
        xml.Element("a:hlinkClick").Attribute("r:id", RelateLink(link));
}

void CPptxPresentation::WriteParagraph(const CParagraph& paragraph)
{
    CXmlWriter& xml = Slide();
    auto element = xml.Element("a:p");
    xml.Element("a:pPr").Attribute("algn", AlignmentName(paragraph.alignment));
    for (const CRun& run : paragraph.runs)
    {
        std::u16string_view text = run.text;
        // Splits the run at its line feeds: "a\nb" gives a run "a", a break and a run "b", all of
        // one format. A line feed at the start writes only a break, without an empty run before
        // it.
        while (!text.empty())
        {
            const std::size_t end = text.find(u'\n');
            if (end != 0)
            {
                auto runElement = xml.Element("a:r");
                WriteRunProperties("a:rPr", run.format, run.link);
                xml.Element("a:t").Text(text.substr(0, end));
            }
            if (end == std::u16string_view::npos)
                break;
            {
                auto lineBreak = xml.Element("a:br");
                WriteRunProperties("a:rPr", run.format);
            }
            // Drops the piece and its line feed. If nothing is left, the loop ends, so "a\n" gives
            // one run and one break.
            text.remove_prefix(end + 1);
        }
    }
    // The mark of an empty paragraph decides its height, so it is held to 1 point: a size of 12
    // becomes 1, while a mark after text keeps its size.
    CRunFormat mark = paragraph.endFormat;
    if (paragraph.IsEmpty())
        mark.size = std::min(mark.size, kEmptyTextSize / 100.0);
    WriteRunProperties("a:endParaRPr", mark);
}

// A presentation without a single slide gets an empty A4 one. The package takes no more content
// afterwards.
void CPptxPresentation::Save()
{
    if (!m_pSlide && m_slideRelationships.empty())
        AddSlide(210000, 297000, 0);
    // Completes the last slide, so its part is finished before the presentation part begins.
    CloseSlide();
    const std::string masterId = m_package.AddRelationship(kPresentationPart, OfficeRelationship("slideMaster"),
                                                           "slideMasters/slideMaster1.xml");
    {
        CXmlPart presentation(m_package, std::string(kPresentationPart),
                              OfficeContentType(kApplication, "presentation.main"));
        presentation.Start("p:presentation")
            .Attribute("xmlns:a", Namespace::DrawingML)
            .Attribute("xmlns:r", Namespace::Relationships)
            .Attribute("xmlns:p", kPresentationML);
        {
            auto masters = presentation.Element("p:sldMasterIdLst");
            presentation.Element("p:sldMasterId").Attribute("id", kFirstMasterId).Attribute("r:id", masterId);
        }
        {
            auto slides = presentation.Element("p:sldIdLst");
            // The order of the relationships is the order of the slides; their ids count up from
            // 256.
            for (std::uint32_t id = kFirstSlideId; const std::string& relationship : m_slideRelationships)
                presentation.Element("p:sldId").Attribute("id", id++).Attribute("r:id", relationship);
        }
        presentation.Element("p:sldSz").Attribute("cx", m_nWidth).Attribute("cy", m_nHeight);
        // The notes page has the slide's measures exchanged, so it stands upright when the slides
        // lie on their side.
        presentation.Element("p:notesSz").Attribute("cx", m_nHeight).Attribute("cy", m_nWidth);
        presentation.End();
        presentation.Close();
    }
    m_package.AddCoreProperties(u"", u"Ravora");
    m_package.Close();
}
