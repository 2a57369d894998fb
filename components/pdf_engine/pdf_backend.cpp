#include "components/pdf_engine/pdf_backend.h"

#include "components/metafile/cairo/cairo_drawing.h"
#include "components/metafile/cairo/glyph_cache.h"
#include "components/pdf_engine/pdf_fonts.h"
#include "components/pdf_engine/pdf_links.h"
#include "components/pdf_engine/pdf_pictures.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/format.h"
#include "platform/text.h"

#include <cairo-pdf.h>
#include <hb-ot.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace
{
constexpr double kPointsPerMillimetre = 72 / 25.4;

/// A PDF page is at most 200 inches each way.
constexpr double kLargestPage = 5080;

/// A cosmetic pen is a hairline on paper: as thin as a printer can draw it well.
constexpr double kThinnestLine = 0.1;

/// PDF numbers reach far beyond any page: the paths go as they are.
constexpr CReach kAnyReach = std::nullopt;

constexpr char16_t kReplacementCharacter = 0xFFFD;

bool IsNoncharacter(char32_t point)
{
    return (point >= 0xFDD0 && point <= 0xFDEF) || (point & 0xFFFE) == 0xFFFE;
}

/// Cairo refuses a text that holds a noncharacter, and a text once refused stops the page: whatever comes after it
/// is lost. Each unit of one becomes U+FFFD, so that the text keeps its length and every glyph its character.
CString WithoutNoncharacters(CStringView text)
{
    CString result(text);
    for (std::size_t position = 0; position < text.size();)
    {
        const std::size_t start = position;
        if (IsNoncharacter(NextCodePoint(text, position)))
            std::fill(result.begin() + std::ptrdiff_t(start), result.begin() + std::ptrdiff_t(position),
                      kReplacementCharacter);
    }
    return result;
}

class CPdfBackend final : public IPdfBackend
{
public:
    CPdfBackend(cairo_surface_t* surface, const CPdfPageSettings& settings)
        : m_pSurface(surface), m_settings(settings), m_pictures(settings.jpegQuality)
    {
    }
    ~CPdfBackend() override { EndDrawing(); }

    void BeginPage(double width, double height) override
    {
        EndDrawing();
        if (!(width > 0 && height > 0 && width <= kLargestPage && height <= kLargestPage))
            throw CException(Format(u"A page of %.0f × %.0f mm cannot be written as PDF.", width, height));
        cairo_pdf_surface_set_size(m_pSurface, width * kPointsPerMillimetre, height * kPointsPerMillimetre);
        m_pContext = cairo_create(m_pSurface);
        if (cairo_status(m_pContext) != CAIRO_STATUS_SUCCESS)
            throw CException(u"The page cannot be drawn: out of memory.");
        cairo_scale(m_pContext, kPointsPerMillimetre, kPointsPerMillimetre);
        LayDrawingOnSheet(height);
    }

    void PlaceNextPage(const CPdfSheetPlacement& placement) override { m_nextPlacement = placement; }

    void SetClip(std::span<const CMetaPath> clip) override
    {
        cairo_t* cr = Context();
        cairo_reset_clip(cr);
        for (const CMetaPath& path : clip)
        {
            SetCairoPath(cr, path, kAnyReach);
            cairo_clip(cr);
        }
    }

    void Fill(const CMetaPath& path, const CFillStyle& style) override
    {
        FillCairoPath(Context(), path, style, kAnyReach);
    }

    void Stroke(const CMetaPath& path, const CStrokeStyle& style) override
    {
        StrokeCairoPath(Context(), path, style, kThinnestLine, kAnyReach);
    }

    CTextMetrics MeasureText(const CFontSpec& font, CStringView text) override { return m_glyphs.Measure(font, text); }

    std::vector<CRunGlyph> DescribeGlyphs(const CFontSpec& font, std::span<const std::uint16_t> indices) override
    {
        return m_text.DescribeGlyphs(font, indices);
    }

    void DrawText(const CTextRun& run) override
    {
        cairo_t* cr = Context();
        if (!run.glyphs.empty())
            return DrawGlyphs(run);
        const CString text = WithoutNoncharacters(run.text);
        const std::optional<std::span<const CCachedGlyph>> glyphs = m_glyphs.Find(run.font, text);
        std::vector<double> advances;
        if (glyphs)
            std::ranges::transform(*glyphs, std::back_inserter(advances), &CCachedGlyph::advance);
        else
            advances = m_text.GetAdvances(run.font, text);
        double naturalWidth = 0;
        for (const double advance : advances)
            naturalWidth += advance;
        // Placed glyph by glyph, each keeps the shape its font gives it; fitted, the whole run takes its width.
        const bool placeEach = m_settings.placement.exactPositioning && glyphs && !run.positions.empty();
        const double stretch = m_settings.placement.fitText && !placeEach ? run.GetStretch(naturalWidth) : run.xScale;
        if (m_settings.fonts && glyphs)
            for (const CCachedGlyph& glyph : *glyphs)
                m_settings.fonts->Record(glyph.font, run.font);

        cairo_save(cr);
        EnterTextRun(cr, run, run.origin, stretch);
        if (m_settings.createLinks)
            if (const std::vector<CWebAddress> addresses = FindWebAddresses(text); !addresses.empty())
                AddLinkAreas(cr, text, addresses, advances, m_text.Measure(run.font, text));
        SetCairoColor(cr, run.color);
        if (glyphs)
        {
            cairo_scale(cr, 1 / CTextLayout::kLayoutScale, 1 / CTextLayout::kLayoutScale);
            ShowGlyphs(*glyphs, run.font, text,
                       placeEach ? std::span<const double>(run.positions) : std::span<const double>(), run.xScale);
        }
        else if (m_settings.outlines)
        {
            PangoLayout* layout = m_text.Prepare(run.font, text);
            cairo_translate(cr, 0, -m_text.GetBaseline());
            cairo_scale(cr, 1 / CTextLayout::kLayoutScale, 1 / CTextLayout::kLayoutScale);
            cairo_move_to(cr, 0, 0);
            pango_cairo_layout_path(cr, layout);
            cairo_fill(cr);
        }
        else
            ShowLayout(run.font, text);
        cairo_restore(cr);
    }

    void AddLink(const std::array<double, 4>& area, CStringView address) override
    {
        cairo_t* cr = Context();
        double left = area[0], top = area[1], right = area[2], bottom = area[3];
        cairo_user_to_device(cr, &left, &top);
        cairo_user_to_device(cr, &right, &bottom);
        TagLink(cr, {left, top, right, bottom}, address);
    }

    void DrawImage(const CMetaImage& image, const CAffine& placement) override
    {
        cairo_t* cr = Context();
        if (image.width <= 0 || image.height <= 0 || placement.Determinant() == 0)
            return;
        cairo_surface_t* surface = m_pictures.CreateSurface(image);
        // Enlarged a lot, a picture is mostly bars and edges, as barcodes are: viewers keep them sharp.
        const double millimetresPerPixel = std::sqrt(std::abs(placement.Determinant()));
        PaintCairoImage(cr, surface, image, placement, millimetresPerPixel >= 0.5, false);
        cairo_surface_destroy(surface);
    }

    void EndPage() override
    {
        if (!m_pContext)
            return;
        // Cairo stops drawing a page at its first error: a page that met one lacks what came after it.
        if (const cairo_status_t status = cairo_status(m_pContext); status != CAIRO_STATUS_SUCCESS)
        {
            EndDrawing();
            throw CException(Concat({u"The page could not be drawn: ", FromUtf8(cairo_status_to_string(status))}));
        }
        cairo_show_page(m_pContext);
        EndDrawing();
        if (cairo_surface_status(m_pSurface) != CAIRO_STATUS_SUCCESS)
            throw CException(FromUtf8(cairo_status_to_string(cairo_surface_status(m_pSurface))));
    }

private:
    void EndDrawing()
    {
        if (m_pContext)
            cairo_destroy(std::exchange(m_pContext, nullptr));
    }

    cairo_t* Context()
    {
        if (!m_pContext)
            throw CException(u"A page is drawn before it has begun.");
        return m_pContext;
    }

    /// The drawing's own coordinates on the sheet of `height` millimetres, as PlaceNextPage asked.
    void LayDrawingOnSheet(double height)
    {
        const CPdfSheetPlacement placement = std::exchange(m_nextPlacement, {});
        if (placement.turned)
        {
            cairo_translate(m_pContext, 0, height);
            cairo_rotate(m_pContext, -std::numbers::pi / 2);
        }
        cairo_scale(m_pContext, placement.scale, placement.scale);
        cairo_translate(m_pContext, -placement.left, -placement.top);
    }

    void ShowGlyphs(std::span<const CCachedGlyph> glyphs, const CFontSpec& spec, CStringView text,
                    std::span<const double> positions, double xScale);
    void DrawGlyphs(const CTextRun& run);
    void ShowLayout(const CFontSpec& font, CStringView text);
    void ShowClusters(const CFontSpec& font, const char* utf8, const PangoGlyphItem& run, double x, double baseline);
    void CarryText(const CFontSpec& font, std::string_view characters, double x, double baseline, double width);

    cairo_surface_t* m_pSurface;
    CPdfPageSettings m_settings;
    CPdfSheetPlacement m_nextPlacement;
    cairo_t* m_pContext = nullptr;
    CTextLayout m_text;
    CGlyphCache m_glyphs{m_text};
    CPdfPictures m_pictures;
    std::vector<cairo_glyph_t> m_run;
    std::vector<cairo_text_cluster_t> m_clusters;
};

/// Runs of glyphs of one font each, from the baseline's start, in the layout's units: each where the one before
/// ends, or at its position along the baseline in millimetres, in a run `xScale` times as wide as the font draws
/// it. Each glyph carries its character: a font may draw several characters with one glyph, and the text must
/// read back as it was. As outlines, the glyphs are filled as shapes and no font is written.
void CPdfBackend::ShowGlyphs(std::span<const CCachedGlyph> glyphs, const CFontSpec& spec, CStringView text,
                             std::span<const double> positions, double xScale)
{
    double x = 0;
    for (std::size_t first = 0; first < glyphs.size();)
    {
        PangoFont* font = glyphs[first].font;
        m_run.clear();
        m_clusters.clear();
        std::string utf8;
        std::size_t next = first;
        for (; next < glyphs.size() && glyphs[next].font == font; ++next)
        {
            if (next < positions.size())
                x = positions[next] / xScale * CTextLayout::kLayoutScale;
            m_run.push_back({glyphs[next].glyph, x, 0});
            x += glyphs[next].advance * CTextLayout::kLayoutScale;
            const std::size_t before = utf8.size();
            AppendUtf8(utf8, text.substr(next, 1));
            m_clusters.push_back({static_cast<int>(utf8.size() - before), 1});
        }
        cairo_set_scaled_font(m_pContext, m_settings.fonts ? m_settings.fonts->GetDrawingFont(font, spec)
                                                           : pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font)));
        if (m_settings.outlines)
        {
            cairo_glyph_path(m_pContext, m_run.data(), static_cast<int>(m_run.size()));
            cairo_fill(m_pContext);
            first = next;
            continue;
        }
        cairo_show_text_glyphs(m_pContext, utf8.data(), static_cast<int>(utf8.size()), m_run.data(),
                               static_cast<int>(m_run.size()), m_clusters.data(), static_cast<int>(m_clusters.size()),
                               cairo_text_cluster_flags_t(0));
        first = next;
    }
}

/// Glyphs given by index stay text where the font says which character each stands for; otherwise their outlines
/// are drawn, since a text layer of wrong characters would be worse than none.
void CPdfBackend::DrawGlyphs(const CTextRun& run)
{
    PangoFont* font = m_text.SelectFont(run.font);
    if (!font || m_settings.outlines || !run.MapsEveryGlyph())
        return Fill(m_text.GetGlyphOutlines(run), {.color = run.color});
    if (m_settings.fonts)
        m_settings.fonts->Record(font, run.font);
    cairo_save(m_pContext);
    EnterTextRun(m_pContext, run, run.origin, run.xScale);
    SetCairoColor(m_pContext, run.color);
    cairo_scale(m_pContext, 1 / CTextLayout::kLayoutScale, 1 / CTextLayout::kLayoutScale);
    cairo_set_scaled_font(m_pContext, m_settings.fonts ? m_settings.fonts->GetDrawingFont(font, run.font)
                                                       : pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font)));
    m_run.clear();
    m_clusters.clear();
    std::string utf8;
    for (std::size_t i = 0; i < run.glyphs.size(); ++i)
    {
        const double x = i < run.positions.size() ? run.positions[i] / run.xScale : 0;
        m_run.push_back({run.glyphs[i].index, x * CTextLayout::kLayoutScale, 0});
        CString character;
        AppendCodePoint(character, run.glyphs[i].character);
        const std::size_t before = utf8.size();
        AppendUtf8(utf8, WithoutNoncharacters(character));
        m_clusters.push_back({static_cast<int>(utf8.size() - before), 1});
    }
    cairo_show_text_glyphs(m_pContext, utf8.data(), static_cast<int>(utf8.size()), m_run.data(),
                           static_cast<int>(m_run.size()), m_clusters.data(), static_cast<int>(m_clusters.size()),
                           cairo_text_cluster_flags_t(0));
    cairo_restore(m_pContext);
}

bool IsColorFont(PangoFont* font)
{
    hb_face_t* face = hb_font_get_face(pango_font_get_hb_font(font));
    return hb_ot_color_has_png(face) || hb_ot_color_has_layers(face) || hb_ot_color_has_svg(face);
}

/// Glyphs that would not reach the text layer as they are drawn: characters that no installed font has, which
/// Pango draws as boxes that show their code in hexadecimal digits, and glyphs of colour fonts, which Cairo draws
/// as pictures.
bool IsTextless(PangoFont* font, std::span<const PangoGlyphInfo> glyphs)
{
    return IsColorFont(font) || std::ranges::any_of(glyphs, [](const PangoGlyphInfo& glyph)
                                                    { return glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG; });
}

/// The laid-out text, from the baseline's start in the run's own space, as ShowCairoLayout draws it; but a cluster
/// that would reach the text layer as its code's digits, or not at all, is drawn as a shape, and a blank glyph over
/// it carries its characters.
void CPdfBackend::ShowLayout(const CFontSpec& font, CStringView text)
{
    PangoLayout* layout = m_text.Prepare(font, text);
    cairo_translate(m_pContext, 0, -m_text.GetBaseline());
    cairo_scale(m_pContext, 1 / CTextLayout::kLayoutScale, 1 / CTextLayout::kLayoutScale);
    const auto glyphsOf = [](const PangoGlyphItem& run)
    { return std::span<const PangoGlyphInfo>(run.glyphs->glyphs, std::size_t(run.glyphs->num_glyphs)); };
    PangoLayoutIter* iterator = pango_layout_get_iter(layout);
    bool hasTextless = false;
    do
    {
        const PangoGlyphItem* run = pango_layout_iter_get_run_readonly(iterator);
        hasTextless = hasTextless || (run && IsTextless(run->item->analysis.font, glyphsOf(*run)));
    } while (!hasTextless && pango_layout_iter_next_run(iterator));
    pango_layout_iter_free(iterator);
    if (!hasTextless)
    {
        cairo_move_to(m_pContext, 0, 0);
        pango_cairo_show_layout(m_pContext, layout);
        return;
    }
    const char* utf8 = pango_layout_get_text(layout);
    iterator = pango_layout_get_iter(layout);
    do
    {
        PangoGlyphItem* run = pango_layout_iter_get_run(iterator);
        if (!run)
            continue;
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iterator, nullptr, &logical);
        ShowClusters(font, utf8, *run, logical.x / double(PANGO_SCALE),
                     pango_layout_iter_get_baseline(iterator) / double(PANGO_SCALE));
    } while (pango_layout_iter_next_run(iterator));
    pango_layout_iter_free(iterator);
}

void CPdfBackend::ShowClusters(const CFontSpec& font, const char* utf8, const PangoGlyphItem& run, double x,
                               double baseline)
{
    PangoFont* runFont = run.item->analysis.font;
    const PangoGlyphString& glyphs = *run.glyphs;
    std::vector<int> starts(glyphs.log_clusters, glyphs.log_clusters + glyphs.num_glyphs);
    std::ranges::sort(starts);
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    std::vector<cairo_glyph_t> shown;
    for (int first = 0; first < glyphs.num_glyphs;)
    {
        int last = first + 1;
        while (last < glyphs.num_glyphs && glyphs.log_clusters[last] == glyphs.log_clusters[first])
            ++last;
        const auto next = std::ranges::upper_bound(starts, glyphs.log_clusters[first]);
        const int start = run.item->offset + glyphs.log_clusters[first];
        const int length = run.item->offset + (next == starts.end() ? run.item->length : *next) - start;
        const std::span<const PangoGlyphInfo> cluster(glyphs.glyphs + first, std::size_t(last - first));
        double width = 0;
        shown.clear();
        for (const PangoGlyphInfo& glyph : cluster)
        {
            if (glyph.glyph != PANGO_GLYPH_EMPTY)
                shown.push_back({glyph.glyph, x + width + glyph.geometry.x_offset / double(PANGO_SCALE),
                                 baseline + glyph.geometry.y_offset / double(PANGO_SCALE)});
            width += glyph.geometry.width / double(PANGO_SCALE);
        }
        if (!IsTextless(runFont, cluster))
        {
            cairo_set_scaled_font(m_pContext, pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(runFont)));
            const cairo_text_cluster_t map{length, static_cast<int>(shown.size())};
            cairo_show_text_glyphs(m_pContext, utf8 + start, length, shown.data(), static_cast<int>(shown.size()), &map,
                                   1, cairo_text_cluster_flags_t(0));
        }
        else
        {
            PangoGlyphString* part = pango_glyph_string_new();
            pango_glyph_string_set_size(part, last - first);
            std::ranges::copy(cluster, part->glyphs);
            cairo_move_to(m_pContext, x, baseline);
            if (IsColorFont(runFont))
                pango_cairo_show_glyph_string(m_pContext, runFont, part);
            else
            {
                pango_cairo_glyph_string_path(m_pContext, runFont, part);
                cairo_fill(m_pContext);
            }
            pango_glyph_string_free(part);
            CarryText(font, {utf8 + start, std::size_t(length)}, x, baseline, width);
        }
        x += width;
        first = last;
    }
}

/// A blank glyph of the text's own font, as wide as what was drawn for the characters, so that the document
/// finds and copies them as they were written.
void CPdfBackend::CarryText(const CFontSpec& font, std::string_view characters, double x, double baseline, double width)
{
    PangoFont* carrier = m_text.SelectFont(font);
    hb_codepoint_t blank = 0;
    if (!carrier || !hb_font_get_nominal_glyph(pango_font_get_hb_font(carrier), u' ', &blank))
        return;
    cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(carrier));
    cairo_glyph_t glyph{blank, 0, 0};
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(scaled, &glyph, 1, &extents);
    cairo_save(m_pContext);
    cairo_translate(m_pContext, x, baseline);
    if (extents.x_advance > 0 && width > 0)
        cairo_scale(m_pContext, width / extents.x_advance, 1);
    cairo_set_scaled_font(m_pContext, scaled);
    const cairo_text_cluster_t cluster{static_cast<int>(characters.size()), 1};
    cairo_show_text_glyphs(m_pContext, characters.data(), static_cast<int>(characters.size()), &glyph, 1, &cluster, 1,
                           cairo_text_cluster_flags_t(0));
    cairo_restore(m_pContext);
}
} // namespace

std::unique_ptr<IPdfBackend> CreatePdfBackend(cairo_surface_t* surface, const CPdfPageSettings& settings)
{
    return std::make_unique<CPdfBackend>(surface, settings);
}
