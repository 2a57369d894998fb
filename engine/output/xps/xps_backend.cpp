#include "engine/output/xps/xps_backend.h"

#include "components/metafile/cairo/cairo_images.h"
#include "components/metafile/cairo/glyph_cache.h"
#include "components/open_xml/package_writer.h"
#include "engine/output/xps/xps_fonts.h"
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
constexpr double kLayoutUnitsPerMillimetre = CTextLayout::kLayoutScale * PANGO_SCALE;
constexpr double kHatchSpacing = 8 * 25.4 / 96;

constexpr std::string_view kNamespace = "http://schemas.microsoft.com/xps/2005/06";
constexpr std::string_view kPageType = "application/vnd.ms-package.xps-fixedpage+xml";
constexpr std::string_view kDocumentType = "application/vnd.ms-package.xps-fixeddocument+xml";
constexpr std::string_view kSequenceType = "application/vnd.ms-package.xps-fixeddocumentsequence+xml";
constexpr std::string_view kRepresentation = "http://schemas.microsoft.com/xps/2005/06/fixedrepresentation";
constexpr std::string_view kRequiredResource = "http://schemas.microsoft.com/xps/2005/06/required-resource";
constexpr std::string_view kDocumentPart = "Documents/1/FixedDocument.fdoc";

/// Hundredths of an XPS unit are finer than any printer draws.
constexpr int kDecimals = 2;

std::string Number(double value)
{
    std::string text;
    AppendDecimal(text, value, kDecimals);
    return text;
}

void AppendPoint(std::string& out, CPointF point)
{
    out += ' ';
    AppendDecimal(out, point.x * kUnitsPerMillimetre, kDecimals);
    out += ',';
    AppendDecimal(out, point.y * kUnitsPerMillimetre, kDecimals);
}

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
    std::string data = path.evenOdd ? "F0" : "F1";
    const std::vector<CPointF>& points = path.GetPoints();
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

/// Glyph indices and their advances, with cluster maps where characters and glyphs do not pair off.
struct CGlyphRun
{
    PangoFont* font = nullptr;
    double emSize = 0; ///< millimetres
    double x = 0;      ///< of the run's start, along the baseline
    CString text;
    std::string indices;
};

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
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS)
        throw CException(u"A picture of the XPS document cannot be written.");
    return png;
}
} // namespace

struct CXpsBackend::CState
{
    explicit CState(CPackageWriter& writer) : package(writer) {}

    CPackageWriter& package;
    CTextLayout text;
    CGlyphCache glyphCache{text};
    CXpsFonts fonts;
    std::unique_ptr<CXmlPart> page;
    std::string pageName;
    int pages = 0;
    int openClips = 0;
    std::set<std::string> resources; ///< of the page in hand
    std::unordered_map<std::string, std::string> pictures;
    std::unordered_map<PangoFont*, double> emSizes; ///< of the glyph cache's fonts, which it keeps

    /// In millimetres.
    double GetEmSize(PangoFont* font)
    {
        auto [known, isNew] = emSizes.try_emplace(font, 0);
        if (isNew)
        {
            PangoFontDescription* description = pango_font_describe_with_absolute_size(font);
            known->second = pango_font_description_get_size(description) / kLayoutUnitsPerMillimetre;
            pango_font_description_free(description);
        }
        return known->second;
    }

    CXmlPart& Page()
    {
        if (!page)
            throw CException(u"A page is drawn before it has begun.");
        return *page;
    }

    void CloseClips()
    {
        for (; openClips > 0; --openClips)
            page->End();
    }

    std::vector<CGlyphRun> Shape(const CFontSpec& font, CStringView runText);
    std::vector<CGlyphRun> ShapeSimply(const CFontSpec& font, CStringView runText);
    void WriteGlyphs(const CTextRun& run, double stretch);
    void WriteHatch(const CMetaPath& path, const CFillStyle& style);
    std::string AddPicture(const CMetaImage& image);
};

/// A glyph per character, from the cache: runs of one font each.
std::vector<CGlyphRun> CXpsBackend::CState::ShapeSimply(const CFontSpec& font, CStringView runText)
{
    std::vector<CGlyphRun> runs;
    const std::optional<std::span<const CCachedGlyph>> glyphs = glyphCache.Find(font, runText);
    if (!glyphs)
        return runs;
    double x = 0;
    for (std::size_t i = 0; i < glyphs->size(); ++i)
    {
        const CCachedGlyph& glyph = (*glyphs)[i];
        if (runs.empty() || runs.back().font != glyph.font)
            runs.push_back({glyph.font, GetEmSize(glyph.font), x, {}, {}});
        CGlyphRun& run = runs.back();
        fonts.Use(glyph.font, glyph.glyph);
        run.text += runText[i];
        if (!run.indices.empty())
            run.indices += ';';
        AppendDecimal(run.indices, glyph.glyph, 0);
        run.indices += ',';
        AppendDecimal(run.indices, glyph.advance / run.emSize * 100, kDecimals);
        x += glyph.advance;
    }
    return runs;
}

std::vector<CGlyphRun> CXpsBackend::CState::Shape(const CFontSpec& font, CStringView runText)
{
    if (std::vector<CGlyphRun> simple = ShapeSimply(font, runText); !simple.empty())
        return simple;
    PangoLayout* layout = text.Prepare(font, runText);
    const std::string_view utf8 = pango_layout_get_text(layout);
    std::vector<CGlyphRun> runs;
    PangoLayoutIter* iterator = pango_layout_get_iter(layout);
    do
    {
        const PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iterator);
        if (!run)
            continue;
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iterator, nullptr, &logical);
        CGlyphRun glyphs{run->item->analysis.font, 0, logical.x / kLayoutUnitsPerMillimetre, {}, {}};
        // Not from the cache of sizes: a font of the layout may go, and another take its address.
        PangoFontDescription* description = pango_font_describe_with_absolute_size(glyphs.font);
        glyphs.emSize = pango_font_description_get_size(description) / kLayoutUnitsPerMillimetre;
        pango_font_description_free(description);
        if (glyphs.emSize <= 0)
            continue;

        const PangoGlyphString* string = run->glyphs;
        const int itemStart = run->item->offset, itemEnd = run->item->offset + run->item->length;
        for (int first = 0; first < string->num_glyphs;)
        {
            // A cluster: the glyphs that share a start in the text, and the characters up to the next one.
            int last = first + 1;
            while (last < string->num_glyphs && string->log_clusters[last] == string->log_clusters[first])
                ++last;
            const int byteStart = itemStart + string->log_clusters[first];
            const int byteEnd = last < string->num_glyphs ? itemStart + string->log_clusters[last] : itemEnd;
            const CString characters =
                FromUtf8(utf8.substr(std::size_t(byteStart), std::size_t(std::max(byteEnd - byteStart, 0))));
            glyphs.text += characters;
            if (!glyphs.indices.empty())
                glyphs.indices += ';';
            if (characters.size() != 1 || last - first != 1)
                glyphs.indices += "(" + std::to_string(characters.size()) + ":" + std::to_string(last - first) + ")";
            for (int g = first; g < last; ++g)
            {
                const PangoGlyphInfo& info = string->glyphs[g];
                // An empty or missing glyph is drawn as the font's first one, which is blank.
                const unsigned glyph =
                    (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) || info.glyph == PANGO_GLYPH_EMPTY ? 0 : info.glyph;
                fonts.Use(glyphs.font, glyph);
                const double advance = info.geometry.width / kLayoutUnitsPerMillimetre / glyphs.emSize * 100;
                if (g > first)
                    glyphs.indices += ';';
                glyphs.indices += std::to_string(glyph) + "," + Number(advance);
            }
            first = last;
        }
        runs.push_back(std::move(glyphs));
    } while (pango_layout_iter_next_run(iterator));
    pango_layout_iter_free(iterator);
    return runs;
}

void CXpsBackend::CState::WriteGlyphs(const CTextRun& run, double stretch)
{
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
    for (const CGlyphRun& glyphs : Shape(run.font, run.text))
    {
        const std::string& fontPart = fonts.Use(glyphs.font, 0);
        resources.insert(fontPart);
        // Braces at the start would make the text a markup extension.
        const CString unicode = glyphs.text.starts_with(u'{') ? u"{}" + glyphs.text : glyphs.text;
        auto element = xml.Element("Glyphs");
        if (!isUpright)
            element.Attribute("RenderTransform", Transform(transform));
        element.Attribute("FontUri", fontPart)
            .Attribute("FontRenderingEmSize", glyphs.emSize * kUnitsPerMillimetre, kDecimals)
            .Attribute("OriginX", ((isUpright ? run.origin.x : 0) + glyphs.x) * kUnitsPerMillimetre, kDecimals)
            .Attribute("OriginY", (isUpright ? run.origin.y : 0) * kUnitsPerMillimetre, kDecimals)
            .Attribute("Fill", Color(run.color))
            .Attribute("UnicodeString", unicode)
            .Attribute("Indices", glyphs.indices);
    }
    const CTextMetrics metrics = text.Measure(run.font, run.text);
    // Lines under or through the text, as the font's size places them.
    for (const auto& [wanted, offset] : {std::pair{run.font.underline, 0.12}, {run.font.strikeOut, -0.3}})
    {
        if (!wanted)
            continue;
        CMetaPath line;
        line.AddRectangle({0, run.font.size * offset}, {metrics.width, run.font.size * (offset + 0.06)});
        xml.Element("Path")
            .Attribute("RenderTransform", Transform(transform))
            .Attribute("Data", Geometry(line))
            .Attribute("Fill", Color(run.color));
    }
}

void CXpsBackend::CState::WriteHatch(const CMetaPath& path, const CFillStyle& style)
{
    CXmlPart& xml = Page();
    const std::string shape = Geometry(path);
    auto canvas = xml.Element("Canvas");
    canvas.Attribute("Clip", shape);
    if (style.background)
        xml.Element("Path").Attribute("Data", shape).Attribute("Fill", Color(*style.background));
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (const CPointF& point : path.GetPoints())
    {
        left = std::min(left, point.x), right = std::max(right, point.x);
        top = std::min(top, point.y), bottom = std::max(bottom, point.y);
    }
    if (!(right > left) || !(bottom > top))
        return;
    CMetaPath lines;
    const double size = (right - left) + (bottom - top);
    const auto addLines = [&](double dx, double dy)
    {
        for (double at = std::floor((dx == 0   ? left
                                     : dy == 0 ? top
                                               : left - size) /
                                    kHatchSpacing) *
                         kHatchSpacing;
             at <= (dx == 0   ? right
                    : dy == 0 ? bottom
                              : right + size);
             at += kHatchSpacing)
        {
            if (dx == 0)
                lines.MoveTo({at, top}), lines.LineTo({at, bottom});
            else if (dy == 0)
                lines.MoveTo({left, at}), lines.LineTo({right, at});
            else
                lines.MoveTo({at, top}), lines.LineTo({at + dx * size, top + dy * size});
        }
    };
    switch (style.hatch)
    {
    case 0:
        addLines(1, 0);
        break;
    case 1:
        addLines(0, 1);
        break;
    case 2:
        addLines(1, 1);
        break;
    case 3:
        addLines(-1, 1);
        break;
    case 4:
        addLines(1, 0), addLines(0, 1);
        break;
    default:
        addLines(1, 1), addLines(-1, 1);
    }
    xml.Element("Path")
        .Attribute("Data", Geometry(lines))
        .Attribute("Stroke", Color(style.color))
        .Attribute("StrokeThickness", std::string_view("1"));
}

std::string CXpsBackend::CState::AddPicture(const CMetaImage& image)
{
    std::string& part = pictures[GetPictureIdentity(image)];
    if (part.empty())
    {
        part = "/Resources/Images/" + std::to_string(pictures.size()) + ".png";
        package.AddPart(part.substr(1), "image/png", EncodePng(image));
    }
    resources.insert(part);
    return part;
}

CXpsBackend::CXpsBackend(CPackageWriter& package) : m_pState(std::make_unique<CState>(package)) {}

CXpsBackend::~CXpsBackend() = default;

bool CXpsBackend::IsInPage() const
{
    return m_pState->page != nullptr;
}

void CXpsBackend::BeginPage(double width, double height)
{
    CState& state = *m_pState;
    if (state.page)
        EndPage();
    if (!(width > 0 && height > 0 && width < 1e5 && height < 1e5))
        throw CException(Format(u"A page of %.0f × %.0f mm cannot be written as XPS.", width, height));
    state.pageName = "Documents/1/Pages/" + std::to_string(++state.pages) + ".fpage";
    state.page = std::make_unique<CXmlPart>(state.package, state.pageName, kPageType);
    state.page->Start("FixedPage")
        .Attribute("xmlns", kNamespace)
        .Attribute("xml:lang", std::string_view("und"))
        .Attribute("Width", width * kUnitsPerMillimetre, 3)
        .Attribute("Height", height * kUnitsPerMillimetre, 3);
    // A white sheet, as the page is printed.
    CMetaPath sheet;
    sheet.AddRectangle({0, 0}, {width, height});
    state.page->Element("Path").Attribute("Data", Geometry(sheet)).Attribute("Fill", std::string_view("#FFFFFF"));
}

void CXpsBackend::SetClip(std::span<const CMetaPath> clip)
{
    CState& state = *m_pState;
    CXmlPart& xml = state.Page();
    state.CloseClips();
    for (const CMetaPath& path : clip)
    {
        xml.Start("Canvas").Attribute("Clip", Geometry(path));
        ++state.openClips;
    }
}

void CXpsBackend::Fill(const CMetaPath& path, const CFillStyle& style)
{
    CState& state = *m_pState;
    CXmlPart& xml = state.Page();
    if (path.IsEmpty())
        return;
    switch (style.kind)
    {
    case CFillStyle::Kind::Solid:
        xml.Element("Path").Attribute("Data", Geometry(path)).Attribute("Fill", Color(style.color, style.alpha));
        break;
    case CFillStyle::Kind::Hatch:
        state.WriteHatch(path, style);
        break;
    case CFillStyle::Kind::Pattern:
    {
        const std::string picture = state.AddPicture(*style.pattern);
        const double width = style.pattern->width * style.patternPixel * kUnitsPerMillimetre,
                     height = style.pattern->height * style.patternPixel * kUnitsPerMillimetre;
        auto element = xml.Element("Path");
        element.Attribute("Data", Geometry(path));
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

void CXpsBackend::Stroke(const CMetaPath& path, const CStrokeStyle& style)
{
    CXmlPart& xml = m_pState->Page();
    if (path.IsEmpty())
        return;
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
        for (const double length : style.dashes)
            dashes += (dashes.empty() ? "" : " ") + Number(length / width);
        element.Attribute("StrokeDashArray", dashes);
    }
}

CTextMetrics CXpsBackend::MeasureText(const CFontSpec& font, CStringView text)
{
    return m_pState->glyphCache.Measure(font, text);
}

void CXpsBackend::DrawText(const CTextRun& run)
{
    CState& state = *m_pState;
    const CTextMetrics natural = state.glyphCache.Measure(run.font, run.text);
    double stretch = run.xScale;
    if (!run.positions.empty() && natural.width > 0 && run.width > 0)
        stretch *= std::clamp(run.width / natural.width, 0.5, 2.0);
    state.WriteGlyphs(run, stretch);
}

void CXpsBackend::AddLink(const std::array<double, 4>& area, CStringView address)
{
    CMetaPath box;
    box.AddRectangle({area[0], area[1]}, {area[2], area[3]});
    // A transparent fill still catches the pointer; no fill at all would not.
    m_pState->Page()
        .Element("Path")
        .Attribute("Data", Geometry(box))
        .Attribute("Fill", Color(kBlack, 0))
        .Attribute("FixedPage.NavigateUri", ToUtf8(address));
}

void CXpsBackend::DrawImage(const CMetaImage& image, const CAffine& placement)
{
    CState& state = *m_pState;
    CXmlPart& xml = state.Page();
    if (image.width <= 0 || image.height <= 0 || placement.Determinant() == 0)
        return;
    const std::string picture = state.AddPicture(image);
    const std::string size = std::to_string(image.width) + "," + std::to_string(image.height);
    // The picture's own pixel grid, mapped onto the page; its geometry counts in those pixels.
    CAffine pixels = placement;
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

void CXpsBackend::EndPage()
{
    CState& state = *m_pState;
    if (!state.page)
        return;
    state.CloseClips();
    state.page->End();
    state.page->Close();
    state.page.reset();
    for (const std::string& resource : std::exchange(state.resources, {}))
        state.package.AddRelationship(state.pageName, kRequiredResource, resource);
}

void CXpsBackend::Finish()
{
    CState& state = *m_pState;
    EndPage();
    state.fonts.WriteAll(state.package);
    {
        CXmlPart document(state.package, std::string(kDocumentPart), kDocumentType);
        document.Start("FixedDocument").Attribute("xmlns", kNamespace);
        for (int page = 1; page <= state.pages; ++page)
            document.Element("PageContent").Attribute("Source", "Pages/" + std::to_string(page) + ".fpage");
        document.End();
        document.Close();
    }
    {
        CXmlPart sequence(state.package, "FixedDocumentSequence.fdseq", kSequenceType);
        sequence.Start("FixedDocumentSequence").Attribute("xmlns", kNamespace);
        sequence.Element("DocumentReference").Attribute("Source", "/" + std::string(kDocumentPart));
        sequence.End();
        sequence.Close();
    }
    state.package.AddRelationship(CPackageWriter::kRoot, kRepresentation, "/FixedDocumentSequence.fdseq");
    state.package.Close();
}
