#include "components/pdf_engine/pdf_backend.h"

#include "components/metafile/cairo/cairo_images.h"
#include "components/metafile/cairo/glyph_cache.h"
#include "components/pdf_engine/jpeg_encoder.h"
#include "platform/encoding.h"
#include "platform/errors.h"
#include "platform/format.h"

#include <cairo-pdf.h>
#include <pango/pangocairo.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <unordered_map>

namespace
{
constexpr double kPointsPerMillimetre = 72 / 25.4;

/// GDI draws hatches eight device pixels apart; on paper that is 96 dpi.
constexpr double kHatchSpacing = 8 * 25.4 / 96;

/// Pictures smaller than this stay lossless: icons and rules gain nothing from JPEG.
constexpr std::int64_t kSmallestJpegPicture = 64 * 64;

void SetColor(cairo_t* cr, COLORREF color, std::uint8_t alpha = 255)
{
    cairo_set_source_rgba(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0,
                          alpha / 255.0);
}

void TracePath(cairo_t* cr, const CMetaPath& path)
{
    cairo_new_path(cr);
    const std::vector<CPointF>& points = path.GetPoints();
    std::size_t next = 0;
    for (const CMetaPath::Op op : path.GetOps())
    {
        if (op == CMetaPath::Op::Close)
        {
            cairo_close_path(cr);
            continue;
        }
        const CPointF& point = points[next];
        if (op == CMetaPath::Op::Move)
            cairo_move_to(cr, point.x, point.y);
        else if (op == CMetaPath::Op::Line)
            cairo_line_to(cr, point.x, point.y);
        else
            cairo_curve_to(cr, point.x, point.y, points[next + 1].x, points[next + 1].y, points[next + 2].x,
                           points[next + 2].y);
        next += op == CMetaPath::Op::Curve ? 3 : 1;
    }
    cairo_set_fill_rule(cr, path.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
}

/// Lines of the hatch through the box, each direction a unit vector; the box is already the clip.
void TraceHatch(cairo_t* cr, int hatch, double left, double top, double right, double bottom)
{
    const double reach = (right - left) + (bottom - top);
    const auto lines = [&](double dx, double dy)
    {
        // Offsets along the normal, aligned to the page so that neighbouring shapes share their lines.
        const double nx = -dy, ny = dx;
        const double from =
            std::min({left * nx + top * ny, right * nx + top * ny, left * nx + bottom * ny, right * nx + bottom * ny});
        const double to =
            std::max({left * nx + top * ny, right * nx + top * ny, left * nx + bottom * ny, right * nx + bottom * ny});
        const double length = std::hypot(nx, ny);
        for (double at = std::floor(from / length / kHatchSpacing) * kHatchSpacing; at <= to / length;
             at += kHatchSpacing)
        {
            const double px = nx / length * at, py = ny / length * at;
            const double ux = dx / std::hypot(dx, dy), uy = dy / std::hypot(dx, dy);
            const double along = (left + right) / 2 * ux + (top + bottom) / 2 * uy;
            cairo_move_to(cr, px + ux * (along - reach), py + uy * (along - reach));
            cairo_line_to(cr, px + ux * (along + reach), py + uy * (along + reach));
        }
    };
    switch (hatch)
    {
    case 0:
        lines(1, 0);
        break;
    case 1:
        lines(0, 1);
        break;
    case 2:
        lines(1, 1);
        break;
    case 3:
        lines(1, -1);
        break;
    case 4:
        lines(1, 0), lines(0, 1);
        break;
    default:
        lines(1, 1), lines(1, -1);
    }
}

/// What the picture takes compressed without loss, as quickly as zlib can tell.
std::size_t EstimateLosslessSize(const CMetaImage& image)
{
    std::vector<std::uint8_t> rgb;
    rgb.reserve(image.pixels.size() * 3);
    for (const std::uint32_t pixel : image.pixels)
        rgb.insert(rgb.end(), {std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel)});
    uLongf size = compressBound(uLong(rgb.size()));
    std::vector<Bytef> packed(size);
    return compress2(packed.data(), &size, rgb.data(), uLong(rgb.size()), Z_BEST_SPEED) == Z_OK ? size : rgb.size();
}

bool IsOpaque(const CMetaImage& image)
{
    return std::ranges::all_of(image.pixels, [](std::uint32_t pixel) { return (pixel >> 24) == 0xFF; });
}

void FreeBytes(void* bytes)
{
    delete static_cast<CByteArray*>(bytes);
}

void FreeSharedBytes(void* holder)
{
    delete static_cast<std::shared_ptr<const CByteArray>*>(holder);
}

std::string QuoteLinkTarget(CStringView address)
{
    std::string target = ToUtf8(address);
    if (target.starts_with("www."))
        target.insert(0, "http://");
    // Cairo's attribute syntax quotes with apostrophes and escapes them and backslashes.
    std::string quoted = "'";
    for (const char c : target)
    {
        if (c == '\'' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

/// Makes the area, in device space as Cairo asks, a link to the address.
void TagLink(cairo_t* cr, const std::array<double, 4>& area, CStringView address)
{
    char rect[128];
    std::snprintf(rect, sizeof rect, " rect=[%.3f %.3f %.3f %.3f]", area[0], area[1], area[2] - area[0],
                  area[3] - area[1]);
    const std::string attributes = "uri=" + QuoteLinkTarget(address) + rect;
    cairo_tag_begin(cr, CAIRO_TAG_LINK, attributes.c_str());
    cairo_tag_end(cr, CAIRO_TAG_LINK);
}

constexpr CStringView kSchemes[] = {u"https://", u"http://", u"ftp://", u"mailto:", u"www."};

bool StartsWithNoCase(CStringView text, CStringView prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsAddress(char16_t unit)
{
    return unit <= u' ' || unit == u'"' || unit == u'<' || unit == u'>' || unit == 0xA0;
}
} // namespace

std::vector<CWebAddress> FindWebAddresses(CStringView text)
{
    std::vector<CWebAddress> found;
    for (std::size_t at = 0; at < text.size(); ++at)
    {
        // An address starts a word.
        if (at > 0 && !EndsAddress(text[at - 1]) && text[at - 1] != u'(')
            continue;
        const CStringView rest = text.substr(at);
        const auto scheme =
            std::ranges::find_if(kSchemes, [&](CStringView prefix) { return StartsWithNoCase(rest, prefix); });
        if (scheme == std::end(kSchemes))
            continue;
        std::size_t end = at;
        while (end < text.size() && !EndsAddress(text[end]))
            ++end;
        while (end > at && CStringView(u".,;:!?)'").find(text[end - 1]) != CStringView::npos)
            --end;
        if (end - at > scheme->size())
            found.push_back({at, end - at});
        at = end;
    }
    return found;
}

struct CPdfBackend::CState
{
    cairo_surface_t* surface;
    CPdfPageSettings settings;
    cairo_t* cr = nullptr;
    CTextLayout text;
    CGlyphCache glyphs{text};
    std::vector<cairo_glyph_t> run;
    std::vector<cairo_text_cluster_t> clusters;
    /// By picture: its JPEG file, or none for a picture that stays lossless.
    std::unordered_map<std::string, std::shared_ptr<const CByteArray>> jpegs;

    void EndDrawing()
    {
        if (cr)
            cairo_destroy(cr);
        cr = nullptr;
    }
    ~CState() { EndDrawing(); }

    cairo_t* Context()
    {
        if (!cr)
            throw CException(u"A page is drawn before it has begun.");
        return cr;
    }
};

CPdfBackend::CPdfBackend(cairo_surface_t* surface, const CPdfPageSettings& settings)
    : m_pState(std::make_unique<CState>(surface, settings))
{
}

CPdfBackend::~CPdfBackend() = default;

bool CPdfBackend::IsInPage() const
{
    return m_pState->cr != nullptr;
}

void CPdfBackend::BeginPage(double width, double height)
{
    CState& state = *m_pState;
    state.EndDrawing();
    // A PDF page is at most 200 inches each way.
    if (!(width > 0 && height > 0 && width <= 5080 && height <= 5080))
        throw CException(Format(u"A page of %.0f × %.0f mm cannot be written as PDF.", width, height));
    cairo_pdf_surface_set_size(state.surface, width * kPointsPerMillimetre, height * kPointsPerMillimetre);
    state.cr = cairo_create(state.surface);
    if (cairo_status(state.cr) != CAIRO_STATUS_SUCCESS)
        throw CException(u"The page cannot be drawn: out of memory.");
    cairo_scale(state.cr, kPointsPerMillimetre, kPointsPerMillimetre);
}

void CPdfBackend::SetClip(std::span<const CMetaPath> clip)
{
    cairo_t* cr = m_pState->Context();
    cairo_reset_clip(cr);
    for (const CMetaPath& path : clip)
    {
        TracePath(cr, path);
        cairo_clip(cr);
    }
}

void CPdfBackend::Fill(const CMetaPath& path, const CFillStyle& style)
{
    cairo_t* cr = m_pState->Context();
    TracePath(cr, path);
    switch (style.kind)
    {
    case CFillStyle::Kind::Solid:
        SetColor(cr, style.color, style.alpha);
        cairo_fill(cr);
        break;
    case CFillStyle::Kind::Hatch:
    {
        cairo_save(cr);
        double left, top, right, bottom;
        cairo_fill_extents(cr, &left, &top, &right, &bottom);
        cairo_clip(cr);
        if (style.background)
        {
            SetColor(cr, *style.background);
            cairo_paint(cr);
        }
        SetColor(cr, style.color);
        TraceHatch(cr, style.hatch, left, top, right, bottom);
        cairo_set_line_width(cr, 25.4 / 96);
        cairo_stroke(cr);
        cairo_restore(cr);
        break;
    }
    case CFillStyle::Kind::Pattern:
    {
        cairo_surface_t* tile = CreateCairoImage(*style.pattern);
        FillWithPattern(cr, tile, style.patternPixel);
        cairo_surface_destroy(tile);
        break;
    }
    }
}

void CPdfBackend::Stroke(const CMetaPath& path, const CStrokeStyle& style)
{
    cairo_t* cr = m_pState->Context();
    TracePath(cr, path);
    SetColor(cr, style.color);
    // A cosmetic pen is a hairline on paper: as thin as a printer can draw it well.
    cairo_set_line_width(cr, std::max(style.width, 0.1));
    cairo_set_dash(cr, style.dashes.data(), static_cast<int>(style.dashes.size()), 0);
    cairo_set_line_cap(cr, style.cap == CStrokeStyle::Cap::Round    ? CAIRO_LINE_CAP_ROUND
                           : style.cap == CStrokeStyle::Cap::Square ? CAIRO_LINE_CAP_SQUARE
                                                                    : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, style.join == CStrokeStyle::Join::Round   ? CAIRO_LINE_JOIN_ROUND
                            : style.join == CStrokeStyle::Join::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                      : CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr, style.miterLimit);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

CTextMetrics CPdfBackend::MeasureText(const CFontSpec& font, CStringView text)
{
    return m_pState->glyphs.Measure(font, text);
}

void CPdfBackend::DrawText(const CTextRun& run)
{
    CState& state = *m_pState;
    cairo_t* cr = state.Context();
    const std::optional<std::span<const CCachedGlyph>> glyphs = state.glyphs.Find(run.font, run.text);
    std::vector<double> advances;
    if (glyphs)
        std::ranges::transform(*glyphs, std::back_inserter(advances), &CCachedGlyph::advance);
    else
        advances = state.text.GetAdvances(run.font, run.text);
    double naturalWidth = 0;
    for (const double advance : advances)
        naturalWidth += advance;
    // The metafile says how wide the text is; the font that draws it may be a little wider or narrower.
    double stretch = run.xScale;
    if (!run.positions.empty() && naturalWidth > 0 && run.width > 0)
        stretch *= std::clamp(run.width / naturalWidth, 0.5, 2.0);

    cairo_save(cr);
    cairo_translate(cr, run.origin.x, run.origin.y);
    cairo_rotate(cr, -run.angle * std::numbers::pi / 180);
    cairo_scale(cr, stretch, 1);
    if (state.settings.createLinks)
        AddLinks(run, advances);
    SetColor(cr, run.color);
    if (glyphs)
    {
        cairo_scale(cr, 1 / CTextLayout::kLayoutScale, 1 / CTextLayout::kLayoutScale);
        ShowGlyphs(*glyphs, run.text);
    }
    else
    {
        PangoLayout* layout = state.text.Prepare(run.font, run.text);
        cairo_translate(cr, 0, -state.text.GetBaseline());
        cairo_scale(cr, 1 / CTextLayout::kLayoutScale, 1 / CTextLayout::kLayoutScale);
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_layout(cr, layout);
    }
    cairo_restore(cr);
}

/// Runs of glyphs of one font each, from the baseline's start, in the layout's units. Each glyph carries its
/// character: a font may draw several characters with one glyph, and the text must read back as it was.
void CPdfBackend::ShowGlyphs(std::span<const CCachedGlyph> glyphs, CStringView text)
{
    CState& state = *m_pState;
    double x = 0;
    for (std::size_t first = 0; first < glyphs.size();)
    {
        PangoFont* font = glyphs[first].font;
        state.run.clear();
        state.clusters.clear();
        std::string utf8;
        std::size_t next = first;
        for (; next < glyphs.size() && glyphs[next].font == font; ++next)
        {
            state.run.push_back({glyphs[next].glyph, x, 0});
            x += glyphs[next].advance * CTextLayout::kLayoutScale;
            const std::size_t before = utf8.size();
            AppendUtf8(utf8, text.substr(next, 1));
            state.clusters.push_back({static_cast<int>(utf8.size() - before), 1});
        }
        cairo_set_scaled_font(state.cr, pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(font)));
        cairo_show_text_glyphs(state.cr, utf8.data(), static_cast<int>(utf8.size()), state.run.data(),
                               static_cast<int>(state.run.size()), state.clusters.data(),
                               static_cast<int>(state.clusters.size()), cairo_text_cluster_flags_t(0));
        first = next;
    }
}

/// A link area over each web address of the run, in the run's own space, which the context is in.
void CPdfBackend::AddLinks(const CTextRun& run, std::span<const double> advances)
{
    const std::vector<CWebAddress> addresses = FindWebAddresses(run.text);
    if (addresses.empty())
        return;
    CState& state = *m_pState;
    cairo_t* cr = state.cr;
    const CTextMetrics natural = state.text.Measure(run.font, run.text);
    for (const CWebAddress& address : addresses)
    {
        double start = 0, width = 0;
        for (std::size_t unit = 0; unit < address.start + address.length; ++unit)
            (unit < address.start ? start : width) += advances[unit];
        // Cairo takes a link's area in device space: the corners of the address's box, mapped there.
        double xs[4] = {start, start + width, start, start + width};
        double ys[4] = {-natural.ascent, -natural.ascent, natural.descent, natural.descent};
        for (int corner = 0; corner < 4; ++corner)
            cairo_user_to_device(cr, &xs[corner], &ys[corner]);
        const auto [left, right] = std::minmax({xs[0], xs[1], xs[2], xs[3]});
        const auto [top, bottom] = std::minmax({ys[0], ys[1], ys[2], ys[3]});
        TagLink(cr, {left, top, right, bottom}, run.text.substr(address.start, address.length));
    }
}

void CPdfBackend::AddLink(const std::array<double, 4>& area, CStringView address)
{
    cairo_t* cr = m_pState->Context();
    double left = area[0], top = area[1], right = area[2], bottom = area[3];
    cairo_user_to_device(cr, &left, &top);
    cairo_user_to_device(cr, &right, &bottom);
    TagLink(cr, {left, top, right, bottom}, address);
}

void CPdfBackend::DrawImage(const CMetaImage& image, const CAffine& placement)
{
    CState& state = *m_pState;
    cairo_t* cr = state.Context();
    if (image.width <= 0 || image.height <= 0 || placement.Determinant() == 0)
        return;
    cairo_surface_t* surface = CreateCairoImage(image);
    const std::string identity = GetPictureIdentity(image);
    const bool asJpeg = state.settings.jpegQuality < 100 &&
                        std::int64_t(image.width) * image.height >= kSmallestJpegPicture && IsOpaque(image);
    // A picture on every page is compressed once.
    auto [known, isNew] = state.jpegs.try_emplace(identity);
    if (isNew && asJpeg)
    {
        auto jpeg = std::make_shared<const CByteArray>(EncodeJpeg(image, state.settings.jpegQuality));
        // Charts, barcodes and drawings of few colours are smaller, and sharper, without JPEG.
        if (jpeg->size() < EstimateLosslessSize(image))
            known->second = std::move(jpeg);
    }
    if (known->second)
    {
        auto holder = std::make_unique<std::shared_ptr<const CByteArray>>(known->second);
        if (cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_JPEG, known->second->data(), known->second->size(),
                                        FreeSharedBytes, holder.get()) == CAIRO_STATUS_SUCCESS)
            holder.release();
    }
    auto name = std::make_unique<CByteArray>(identity.begin(), identity.end());
    if (cairo_surface_set_mime_data(surface, CAIRO_MIME_TYPE_UNIQUE_ID, name->data(), name->size(), FreeBytes,
                                    name.get()) == CAIRO_STATUS_SUCCESS)
        name.release();

    cairo_save(cr);
    cairo_matrix_t matrix{placement.xx, placement.yx, placement.xy, placement.yy, placement.dx, placement.dy};
    cairo_transform(cr, &matrix);
    cairo_set_source_surface(cr, surface, 0, 0);
    // Enlarged a lot, a picture is mostly bars and edges, as barcodes are: viewers keep them sharp.
    const double millimetresPerPixel = std::sqrt(std::abs(placement.Determinant()));
    cairo_pattern_set_filter(cairo_get_source(cr),
                             millimetresPerPixel >= 0.5 ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_rectangle(cr, 0, 0, image.width, image.height);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

void CPdfBackend::EndPage()
{
    CState& state = *m_pState;
    if (!state.cr)
        return;
    cairo_show_page(state.cr);
    state.EndDrawing();
    if (cairo_surface_status(state.surface) != CAIRO_STATUS_SUCCESS)
        throw CException(FromUtf8(cairo_status_to_string(cairo_surface_status(state.surface))));
}
