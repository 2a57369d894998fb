/*
 * Turns the drawing calls of a metafile player into the parts of an XPS package. BeginPage opens a
 * page's XML part, the drawing methods append elements to it, and EndPage closes it and records
 * the fonts and pictures that it used. Fonts and pictures are shared by all pages: a picture is
 * stored when it is first drawn, whereas fonts wait until Finish, when the used glyphs are known.
 * Finish then adds the document structure that leads to the pages and closes the package, so it
 * has to be the last call. Coordinates arrive in millimetres and are converted as they are
 * written.
 */
#include "engine/output/xps/xps_backend.h"

#include "components/metafile/cairo/cairo_images.h"
#include "components/metafile/cairo/glyph_cache.h"
#include "components/metafile/hatch_lines.h"
#include "components/open_xml/package_writer.h"
#include "engine/output/xps/xps_fonts.h"
#include "engine/output/xps/xps_glyph_runs.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/format.h"
#include "platform/text.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

namespace
{
/// XPS measures in 1/96 inch.
constexpr double kUnitsPerMillimetre = 96 / 25.4;

constexpr std::string_view kNamespace = "http://schemas.microsoft.com/xps/2005/06";
constexpr std::string_view kPageType = "application/vnd.ms-package.xps-fixedpage+xml";
constexpr std::string_view kDocumentType = "application/vnd.ms-package.xps-fixeddocument+xml";
constexpr std::string_view kSequenceType = "application/vnd.ms-package.xps-fixeddocumentsequence+xml";
// This relationship leads from the package's root to the document sequence, and the next one from
// a page to each font or picture it needs.
constexpr std::string_view kRepresentation = "http://schemas.microsoft.com/xps/2005/06/fixedrepresentation";
constexpr std::string_view kRequiredResource = "http://schemas.microsoft.com/xps/2005/06/required-resource";
// Package parts are named without a leading slash; references to them from inside the XML are
// written with one.
constexpr std::string_view kDocumentPart = "Documents/1/FixedDocument.fdoc";

/// Hundredths of an XPS unit are finer than any printer draws.
constexpr int kDecimals = 2;

std::string Number(double value)
{
    std::string text;
    AppendDecimal(text, value, kDecimals);
    return text;
}

// Writes the separating space itself, so points can follow a command letter or one another
// directly. A point at 25.4 mm lands at 96 units.
void AppendPoint(std::string& out, CPointF point)
{
    out += ' ';
    AppendDecimal(out, point.x * kUnitsPerMillimetre, kDecimals);
    out += ',';
    AppendDecimal(out, point.y * kUnitsPerMillimetre, kDecimals);
}

// Opaque colours are written as #RRGGBB and others as #AARRGGBB, with alpha in front. The longer
// form takes ten bytes with its terminator, which fits the buffer. COLORREF keeps red in its
// lowest byte, so the components are picked out one by one.
std::string Color(COLORREF color, std::uint8_t alpha = 255)
{
    char text[12];
    if (alpha == 255)
        std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
    else
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", alpha, GetRValue(color), GetGValue(color),
                      GetBValue(color));
    return text;
}

/// The abbreviated geometry syntax: "F0 M x,y L x,y C x,y x,y x,y Z".
std::string Geometry(const CMetaPath& path)
{
    // F0 selects the even-odd rule and F1 the nonzero rule, which decides whether overlapping
    // outlines leave holes.
    std::string data = path.evenOdd ? "F0" : "F1";
    const std::vector<CPointF>& points = path.GetPoints();
    // Operations and points are separate lists. A move or a line takes one point, a curve three
    // and a close none, so this index must advance by exactly that much to stay in step.
    std::size_t next = 0;
    for (const CMetaPath::Op op : path.GetOps())
    {
        switch (op)
        {
        case CMetaPath::Op::Move:
            data += " M";
            AppendPoint(data, points[next++]);
            break;
        case CMetaPath::Op::Line:
            data += " L";
            AppendPoint(data, points[next++]);
            break;
        case CMetaPath::Op::Curve:
            data += " C";
            for (int i = 0; i < 3; ++i)
                AppendPoint(data, points[next++]);
            break;
        case CMetaPath::Op::Close:
            data += " Z";
            break;
        }
    }
    return data;
}

/// Turns and scales need more places than lengths: a picture's pixel may be a small fraction of a unit.
std::string Transform(const CAffine& affine)
{
    std::string text;
    for (const double factor : {affine.xx, affine.yx, affine.xy, affine.yy})
    {
        AppendDecimal(text, factor, 6);
        text += ',';
    }
    return text + Number(affine.dx * kUnitsPerMillimetre) + "," + Number(affine.dy * kUnitsPerMillimetre);
}

// Cairo hands over the PNG in pieces, and each is added to the end of the array.
cairo_status_t AppendBytes(void* target, const unsigned char* data, unsigned int length)
{
    static_cast<CByteArray*>(target)->insert(static_cast<CByteArray*>(target)->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

CByteArray EncodePng(const CMetaImage& image)
{
    cairo_surface_t* surface = CreateCairoImage(image);
    CByteArray png;
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, AppendBytes, &png);
    // The surface is released before the status is examined, so a failed encoding does not leak
    // it.
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw CException(u"A picture of the XPS document cannot be written.");
    return png;
}

// Holds one page in progress and the resources of the whole document. A page has begun exactly
// while m_pPage is set; its open clips and its resource list last no longer than the page.
class CXpsWriter final : public CXpsBackend
{
public:
    explicit CXpsWriter(CPackageWriter& package) : m_package(package) {}

    void BeginPage(double width, double height) override;
    void SetClip(std::span<const CMetaPath> clip) override;
    void Fill(const CMetaPath& path, const CFillStyle& style) override;
    void Stroke(const CMetaPath& path, const CStrokeStyle& style) override;
    CTextMetrics MeasureText(const CFontSpec& font, CStringView text) override;
    void DrawText(const CTextRun& run) override;
    std::vector<CRunGlyph> DescribeGlyphs(const CFontSpec& font, std::span<const std::uint16_t> indices) override;
    void DrawImage(const CMetaImage& image, const CAffine& placement) override;
    void AddLink(const std::array<double, 4>& area, CStringView address) override;
    void EndPage() override;
    void Finish() override;

private:
    CPackageWriter& m_package;
    // The order of the next four members matters: members are constructed in the order of their
    // declaration, and the glyph cache and the shaper are given references to those above them.
    CTextLayout m_text;
    CGlyphCache m_glyphCache{m_text};
    CXpsFonts m_fonts;
    CXpsGlyphShaper m_shaper{m_text, m_glyphCache, m_fonts};
    std::unique_ptr<CXmlPart> m_pPage;
    std::string m_sPageName;
    CPointF m_pageSize; ///< of the page in hand, in millimetres
    int m_nPages = 0;
    // The number of Canvas elements still open inside the page, one for each clip path.
    int m_nOpenClips = 0;
    std::set<std::string> m_resources; ///< of the page in hand
    // Maps a picture's identity to its part name, so a picture repeated on many pages is stored
    // once.
    std::unordered_map<std::string, std::string> m_mapPictures;

    // Drawing methods reach the page through this check, so a call outside a page throws and does
    // not dereference a null pointer.
    CXmlPart& Page()
    {
        if (!m_pPage)
            throw CException(u"A page is drawn before it has begun.");
        return *m_pPage;
    }

    // Needs a page in hand whenever clips are open. Elements must end in reverse order, so nothing
    // else may be left open above the clip canvases.
    void CloseClips()
    {
        for (; m_nOpenClips > 0; --m_nOpenClips)
            m_pPage->End();
    }

    void WriteGlyphs(const CTextRun& run, double stretch);
    void WriteHatch(const CMetaPath& path, const CFillStyle& style);
    std::string AddPicture(const CMetaImage& image);
};

// Writes one Glyphs element for each run of a single font, then any lines under or through the
// text. The stretch widens the text along its baseline only, while its height stays the same.
void CXpsWriter::WriteGlyphs(const CTextRun& run, double stretch)
{
    // The page's y axis points down, so the sign is turned. A run at 90 degrees gets a sine of -1,
    // and its baseline climbs towards the top of the page.
    const double angle = -run.angle * std::numbers::pi / 180;
    const CAffine transform{std::cos(angle) * stretch,
                            std::sin(angle) * stretch,
                            -std::sin(angle),
                            std::cos(angle),
                            run.origin.x,
                            run.origin.y};
    CXmlPart& xml = Page();
    // Most texts run straight: their origin alone places them.
    const bool isUpright = run.angle == 0 && stretch == 1;
    // A run that carries no glyphs is shaped from its text; otherwise the glyphs it brings are
    // used.
    for (const CXpsGlyphRun& glyphs : run.glyphs.empty() ? m_shaper.Shape(run.font, run.text) : m_shaper.Name(run))
    {
        // The call is made for the part's name and also marks glyph 0 as used. The run's other
        // glyphs must be marked too before the fonts are written, or the subset would lack them.
        const std::string& fontPart = m_fonts.Use(glyphs.font, 0);
        m_resources.insert(fontPart);
        // Braces at the start would make the text a markup extension.
        const CString unicode = glyphs.text.starts_with(u'{') ? u"{}" + glyphs.text : glyphs.text;
        auto element = xml.Element("Glyphs");
        if (!isUpright)
            element.Attribute("RenderTransform", Transform(transform));
        element.Attribute("FontUri", fontPart)
            .Attribute("FontRenderingEmSize", glyphs.emSize * kUnitsPerMillimetre, kDecimals)
            .Attribute("OriginX", ((isUpright ? run.origin.x : 0) + glyphs.x) * kUnitsPerMillimetre, kDecimals)
            .Attribute("OriginY", (isUpright ? run.origin.y : 0) * kUnitsPerMillimetre, kDecimals)
            .Attribute("Fill", Color(run.color));
        if (glyphs.bidiLevel != 0)
            element.Attribute("BidiLevel", std::to_string(glyphs.bidiLevel));
        // Glyphs whose characters are not all known are given by their indices alone.
        if (!glyphs.text.empty())
            element.Attribute("UnicodeString", unicode);
        element.Attribute("Indices", glyphs.indices);
    }
    const CTextMetrics metrics = m_text.Measure(run.font, run.text);
    // Lines under or through the text, as the font's size places them.
    for (const auto& [wanted, offset] : {std::pair{run.font.underline, 0.12}, {run.font.strikeOut, -0.3}})
    {
        if (!wanted)
            continue;
        CMetaPath line;
        // The transform stretches the line as well, so a known final width is divided first: 30 mm
        // at a stretch of 1.5 is drawn as 20 mm. A width measured from the text is still
        // unstretched and is used as it is.
        const double width = run.glyphs.empty() ? metrics.width : run.width / stretch;
        line.AddRectangle({0, run.font.size * offset}, {width, run.font.size * (offset + 0.06)});
        xml.Element("Path")
            .Attribute("RenderTransform", Transform(transform))
            .Attribute("Data", Geometry(line))
            .Attribute("Fill", Color(run.color));
    }
}

void CXpsWriter::WriteHatch(const CMetaPath& path, const CFillStyle& style)
{
    CXmlPart& xml = Page();
    const std::string shape = Geometry(path);
    // The canvas clips to the shape, so the hatch lines can simply run across its bounding box. It
    // stays open while this variable lives, which is also what closes it on the early return.
    auto canvas = xml.Element("Canvas");
    canvas.Attribute("Clip", shape);
    if (style.background)
        xml.Element("Path").Attribute("Data", shape).Attribute("Fill", Color(*style.background));
    // Lines are needed only where the page can show them, however far a damaged shape reaches.
    const auto [left, top, right, bottom] = path.GetBounds();
    // On a page 210 mm wide, a shape reaching from -50 to 5000 mm gets lines from 0 to 210 mm
    // only.
    const CMetaPath lines = GetHatchLines(style.hatch, std::max(left, 0.0), std::max(top, 0.0),
                                          std::min(right, m_pageSize.x), std::min(bottom, m_pageSize.y));
    if (lines.IsEmpty())
        return;
    xml.Element("Path")
        .Attribute("Data", Geometry(lines))
        .Attribute("Stroke", Color(style.color))
        .Attribute("StrokeThickness", std::string_view("1"));
}

std::string CXpsWriter::AddPicture(const CMetaImage& image)
{
    // The lookup inserts an empty name for a new picture, and that marks it as not yet stored.
    std::string& part = m_mapPictures[GetPictureIdentity(image)];
    if (part.empty())
    {
        // The new entry is already counted in the map's size, so the first picture becomes 1.png.
        part = "/Resources/Images/" + std::to_string(m_mapPictures.size()) + ".png";
        m_package.AddPart(part.substr(1), "image/png", EncodePng(image));
    }
    // Done for known pictures as well, since each page has to declare the resources it uses.
    m_resources.insert(part);
    return part;
}

void CXpsWriter::BeginPage(double width, double height)
{
    // A page that was not ended is finished here, so its part is complete before the next one
    // opens.
    if (m_pPage)
        EndPage();
    // The condition is written as a negated whole so that a size that is not a number is refused
    // too. The check precedes the count, so a refused page leaves no gap in the numbering.
    if (!(width > 0 && height > 0 && width < 1e5 && height < 1e5))
        throw CException(Format(u"A page of %.0f × %.0f mm cannot be written as XPS.", width, height));
    m_pageSize = {width, height};
    m_sPageName = "Documents/1/Pages/" + std::to_string(++m_nPages) + ".fpage";
    m_pPage = std::make_unique<CXmlPart>(m_package, m_sPageName, kPageType);
    // FixedPage stays open until EndPage, and everything drawn in between becomes its content. A
    // width of 210 mm is written as 793.701 units.
    m_pPage->Start("FixedPage")
        .Attribute("xmlns", kNamespace)
        .Attribute("xml:lang", std::string_view("und"))
        .Attribute("Width", width * kUnitsPerMillimetre, 3)
        .Attribute("Height", height * kUnitsPerMillimetre, 3);
    // A white sheet, as the page is printed.
    CMetaPath sheet;
    sheet.AddRectangle({0, 0}, {width, height});
    m_pPage->Element("Path").Attribute("Data", Geometry(sheet)).Attribute("Fill", std::string_view("#FFFFFF"));
}

// Replaces the clip in force. Each path opens a canvas inside the previous one, so the visible
// area is what all of them have in common. An empty list removes clipping.
void CXpsWriter::SetClip(std::span<const CMetaPath> clip)
{
    CXmlPart& xml = Page();
    CloseClips();
    for (const CMetaPath& path : clip)
    {
        xml.Start("Canvas").Attribute("Clip", Geometry(path));
        ++m_nOpenClips;
    }
}

void CXpsWriter::Fill(const CMetaPath& path, const CFillStyle& style)
{
    // Asked for before the empty path is dismissed, so drawing outside a page is reported even
    // when there is nothing to draw.
    CXmlPart& xml = Page();
    if (path.IsEmpty())
        return;
    switch (style.kind)
    {
    case CFillStyle::Kind::Solid:
        xml.Element("Path").Attribute("Data", Geometry(path)).Attribute("Fill", Color(style.color, style.alpha));
        break;
    case CFillStyle::Kind::Hatch:
        WriteHatch(path, style);
        break;
    case CFillStyle::Kind::Pattern:
    {
        // This kind of fill requires style.pattern to be set.
        const std::string picture = AddPicture(*style.pattern);
        // The viewbox counts in the picture's pixels and the viewport in page units. Eight pixels
        // of 0.25 mm give a tile of 2 mm, or 7.56 units, repeated from the page's corner.
        const double width = style.pattern->width * style.patternPixel * kUnitsPerMillimetre,
                     height = style.pattern->height * style.patternPixel * kUnitsPerMillimetre;
        auto element = xml.Element("Path");
        element.Attribute("Data", Geometry(path));
        // Both variables keep their elements open, so the brush is nested in Path.Fill and that in
        // Path. Attributes of the Path must be written before this line.
        auto fill = xml.Element("Path.Fill");
        xml.Element("ImageBrush")
            .Attribute("ImageSource", picture)
            .Attribute("TileMode", std::string_view("Tile"))
            .Attribute("ViewboxUnits", std::string_view("Absolute"))
            .Attribute("ViewportUnits", std::string_view("Absolute"))
            .Attribute("Viewbox",
                       "0,0," + std::to_string(style.pattern->width) + "," + std::to_string(style.pattern->height))
            .Attribute("Viewport", "0,0," + Number(width) + "," + Number(height));
        break;
    }
    }
}

void CXpsWriter::Stroke(const CMetaPath& path, const CStrokeStyle& style)
{
    CXmlPart& xml = Page();
    if (path.IsEmpty())
        return;
    // Thinner lines, including those of zero width, are drawn 0.1 mm wide. This also keeps the
    // division for the dashes away from zero.
    const double width = std::max(style.width, 0.1);
    const char* cap = style.cap == CStrokeStyle::Cap::Round    ? "Round"
                      : style.cap == CStrokeStyle::Cap::Square ? "Square"
                                                               : "Flat";
    auto element = xml.Element("Path");
    element.Attribute("Data", Geometry(path))
        .Attribute("Stroke", Color(style.color))
        .Attribute("StrokeThickness", width * kUnitsPerMillimetre, kDecimals)
        .Attribute("StrokeStartLineCap", std::string_view(cap))
        .Attribute("StrokeEndLineCap", std::string_view(cap))
        .Attribute("StrokeLineJoin", std::string_view(style.join == CStrokeStyle::Join::Round   ? "Round"
                                                      : style.join == CStrokeStyle::Join::Bevel ? "Bevel"
                                                                                                : "Miter"));
    if (!style.dashes.empty())
    {
        // Dashes count in line widths.
        std::string dashes;
        // The width actually drawn is the divisor: a dash of 3 mm on a line of 0.5 mm is written
        // as 6.
        for (const double length : style.dashes)
            dashes += (dashes.empty() ? "" : " ") + Number(length / width);
        element.Attribute("StrokeDashArray", dashes);
    }
}

CTextMetrics CXpsWriter::MeasureText(const CFontSpec& font, CStringView text)
{
    return m_glyphCache.Measure(font, text);
}

void CXpsWriter::DrawText(const CTextRun& run)
{
    // Without glyphs of its own, the run is stretched from its measured width to the width it asks
    // for. The measure comes from the same cache that answers MeasureText, so both agree on the
    // natural width.
    WriteGlyphs(run, run.glyphs.empty() ? run.GetStretch(m_glyphCache.Measure(run.font, run.text).width) : run.xScale);
}

std::vector<CRunGlyph> CXpsWriter::DescribeGlyphs(const CFontSpec& font, std::span<const std::uint16_t> indices)
{
    return m_text.DescribeGlyphs(font, indices);
}

void CXpsWriter::AddLink(const std::array<double, 4>& area, CStringView address)
{
    CMetaPath box;
    box.AddRectangle({area[0], area[1]}, {area[2], area[3]});
    // A transparent fill still catches the pointer; no fill at all would not.
    Page()
        .Element("Path")
        .Attribute("Data", Geometry(box))
        .Attribute("Fill", Color(kBlack, 0))
        .Attribute("FixedPage.NavigateUri", ToUtf8(address));
}

void CXpsWriter::DrawImage(const CMetaImage& image, const CAffine& placement)
{
    CXmlPart& xml = Page();
    // A placement with a zero determinant flattens the picture to a line or a point, so there is
    // nothing to show.
    if (image.width <= 0 || image.height <= 0 || placement.Determinant() == 0)
        return;
    const std::string picture = AddPicture(image);
    const std::string size = std::to_string(image.width) + "," + std::to_string(image.height);
    // The picture's own pixel grid, mapped onto the page; its geometry counts in those pixels.
    CAffine pixels = placement;
    // The placement maps pixels to millimetres, so its factors are scaled here, while Transform
    // converts the offset. At 0.25 mm a pixel the factor becomes 0.944882, and 600 pixels span
    // 566.93 units.
    pixels.xx *= kUnitsPerMillimetre, pixels.yx *= kUnitsPerMillimetre;
    pixels.xy *= kUnitsPerMillimetre, pixels.yy *= kUnitsPerMillimetre;
    auto element = xml.Element("Path");
    element.Attribute("RenderTransform", Transform(pixels))
        .Attribute("Data", "M 0,0 L " + std::to_string(image.width) + ",0 L " + size + " L 0," +
                               std::to_string(image.height) + " Z");
    auto fill = xml.Element("Path.Fill");
    xml.Element("ImageBrush")
        .Attribute("ImageSource", picture)
        .Attribute("ViewboxUnits", std::string_view("Absolute"))
        .Attribute("ViewportUnits", std::string_view("Absolute"))
        .Attribute("Viewbox", "0,0," + size)
        .Attribute("Viewport", "0,0," + size);
}

void CXpsWriter::EndPage()
{
    // Having no page is allowed, so Finish can call this whether or not the last page was ended.
    if (!m_pPage)
        return;
    // The clip canvases lie inside FixedPage and must end before it does.
    CloseClips();
    m_pPage->End();
    m_pPage->Close();
    m_pPage.reset();
    // The exchange empties the set as it is read, so the next page starts without this page's
    // resources.
    for (const std::string& resource : std::exchange(m_resources, {}))
        m_package.AddRelationship(m_sPageName, kRequiredResource, resource);
}

void CXpsWriter::Finish()
{
    EndPage();
    // Only now has every page marked its glyphs; a font written earlier would miss those used
    // later.
    m_fonts.WriteAll(m_package);
    {
        CXmlPart document(m_package, std::string(kDocumentPart), kDocumentType);
        document.Start("FixedDocument").Attribute("xmlns", kNamespace);
        // Sources are relative to the document's own folder, so Pages/1.fpage means
        // Documents/1/Pages/1.fpage, the name that BeginPage gave the part.
        for (int page = 1; page <= m_nPages; ++page)
            document.Element("PageContent").Attribute("Source", "Pages/" + std::to_string(page) + ".fpage");
        document.End();
        document.Close();
    }
    {
        CXmlPart sequence(m_package, "FixedDocumentSequence.fdseq", kSequenceType);
        sequence.Start("FixedDocumentSequence").Attribute("xmlns", kNamespace);
        sequence.Element("DocumentReference").Attribute("Source", "/" + std::string(kDocumentPart));
        sequence.End();
        sequence.Close();
    }
    // Readers start here: the root leads to the sequence, the sequence to the document and the
    // document to its pages.
    m_package.AddRelationship(CPackageWriter::kRoot, kRepresentation, "/FixedDocumentSequence.fdseq");
    m_package.Close();
}
} // namespace

std::unique_ptr<CXpsBackend> CXpsBackend::Create(CPackageWriter& package)
{
    return std::make_unique<CXpsWriter>(package);
}
