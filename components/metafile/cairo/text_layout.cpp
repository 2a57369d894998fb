/*
 * Measures, breaks and prepares text through one Pango layout that all calls share, and reads
 * glyphs and outlines straight from the fonts. Text calls go through Prepare, which sets the font
 * and replaces the layout's text, so what the layout holds is good until the next such call. Glyph
 * calls go through SelectFont instead and leave the layout alone. Results come back in
 * millimetres, divided by kLayoutScale and, for Pango's own units, by PANGO_SCALE. Fonts,
 * measurements and single-character advances are cached under a text key made from the font.
 */
#include "components/metafile/cairo/text_layout.h"

#include "platform/encoding.h"
#include "platform/text.h"

#include <pango/pangocairo.h>

#include <cmath>
#include <numbers>
#include <unordered_map>

namespace
{
/// Enough measurements for a long report's distinct texts; beyond it the cache starts afresh.
constexpr std::size_t kMostCachedTexts = 200'000;

// The size counts in thousandths, so 3.5 becomes 3500, and sizes that round to the same thousandth
// share one entry in every cache here. Underline and strike-out belong to the key because SetFont
// compares keys to decide whether the layout's attributes must change.
CString FontKey(const CFontSpec& font)
{
    CString key = font.family;
    for (const std::int64_t number :
         {std::int64_t(std::llround(font.size * 1000)), std::int64_t(font.weight), std::int64_t(font.italic),
          std::int64_t(font.underline), std::int64_t(font.strikeOut)})
    {
        key += u'\x1F';
        for (const char digit : std::to_string(number))
            key += char16_t(digit);
    }
    return key;
}

/// Characters that Latin fonts draw one glyph each, whatever stands beside them, so that a text of them is as
/// wide as its characters' advances add up to: no marks that combine, no scripts that shape.
bool IsSimpleText(CStringView text)
{
    // The upper limit matches the 0x300 entries of the table in GetAdvances, which is indexed by
    // the unit itself; change both together. An empty text passes.
    return std::all_of(text.begin(), text.end(),
                       [](char16_t unit) { return unit >= 0x20 && unit < 0x300 && unit != 0x7F; });
}

/// Pango counts in bytes of UTF-8; these map them back to UTF-16 units.
std::vector<int> Utf16Offsets(CStringView text, std::string& utf8)
{
    // One entry per UTF-8 byte, holding the unit where its character starts. For "é!" the bytes
    // are two and one, which gives 0, 0, 1 and then the closing 2. The four bytes of a surrogate
    // pair all point to its first unit.
    std::vector<int> unitAtByte;
    std::size_t position = 0;
    while (position < text.size())
    {
        const std::size_t unit = position;
        CString one;
        AppendCodePoint(one, NextCodePoint(text, position));
        const std::string bytes = ToUtf8(one);
        utf8 += bytes;
        unitAtByte.insert(unitAtByte.end(), bytes.size(), static_cast<int>(unit));
    }
    // The closing entry lets an end offset equal to the byte count be looked up like any other;
    // BreakLines needs it for the last line.
    unitAtByte.push_back(static_cast<int>(text.size()));
    return unitAtByte;
}
} // namespace

// Owns the Pango and Cairo objects and the caches. Most maps are keyed by FontKey; `measured` adds
// the text to that key, and `characters` goes by the font pointer, which stays valid because
// `selected` holds its reference.
struct CTextLayout::CState
{
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    PangoLayout* layout = nullptr;
    std::unordered_map<CString, PangoFontDescription*> fonts;
    std::unordered_map<CString, PangoFont*> selected;
    /// For each selected font, the character that each glyph stands for.
    std::unordered_map<PangoFont*, std::unordered_map<std::uint32_t, char32_t>> characters;
    cairo_surface_t* scratchSurface = nullptr;
    cairo_t* scratch = nullptr; ///< for the outlines of glyphs
    std::unordered_map<CString, CTextMetrics> measured;
    /// For each font, the advance of each simple character, or a negative number before it is measured.
    std::unordered_map<CString, std::vector<double>> simpleAdvances;
    CString currentFont;

    // A font may be null here, as SelectFont also stores a failed load. The scratch context and
    // surface exist only once outlines have been asked for.
    ~CState()
    {
        for (auto& [key, description] : fonts)
            pango_font_description_free(description);
        for (auto& [key, font] : selected)
            if (font)
                g_object_unref(font);
        if (scratch)
            cairo_destroy(scratch);
        if (scratchSurface)
            cairo_surface_destroy(scratchSurface);
        if (layout)
            g_object_unref(layout);
        if (context)
            g_object_unref(context);
        if (fontMap)
            g_object_unref(fontMap);
    }

    // The key must be FontKey of the same font, since a description is filled in once and then
    // reused for that key. It remains the map's, so callers must not free it.
    PangoFontDescription* Describe(const CString& key, const CFontSpec& font)
    {
        PangoFontDescription*& description = fonts[key];
        if (!description)
        {
            description = pango_font_description_new();
            pango_font_description_set_family(description, ToUtf8(font.family).c_str());
            // Sizes that no text has would overflow Pango's integers.
            const double size = std::isfinite(font.size) ? std::clamp(font.size, 0.01, 500.0) : 3.5;
            // An absolute size is in Pango units: 3.5 mm gives 3.5 * 100 * 1024 = 358400. The
            // upper limit of 500 mm gives 51200000, well inside an int.
            pango_font_description_set_absolute_size(description, size * kLayoutScale * PANGO_SCALE);
            pango_font_description_set_weight(description,
                                              static_cast<PangoWeight>(std::clamp(font.weight, 100, 1000)));
            pango_font_description_set_style(description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        }
        return description;
    }

    // Does nothing when the layout already has this font. Otherwise the attribute list is replaced
    // as a whole, so that a plain font after an underlined one gets an empty list and loses the
    // line.
    void SetFont(const CFontSpec& font)
    {
        CString key = FontKey(font);
        if (key == currentFont)
            return;
        pango_layout_set_font_description(layout, Describe(key, font));
        PangoAttrList* attributes = pango_attr_list_new();
        if (font.underline)
            pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (font.strikeOut)
            pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attributes);
        // The layout holds its own reference to the list, so this one has to be given up.
        pango_attr_list_unref(attributes);
        currentFont = std::move(key);
    }
};

CTextLayout::CTextLayout() : m_pState(std::make_unique<CState>())
{
    CState& state = *m_pState;
    // A font map of our own: the default one belongs to the thread that made it first.
    state.fontMap = pango_cairo_font_map_new();
    state.context = pango_font_map_create_context(state.fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    // Unhinted metrics scale exactly, so a text is as wide at every resolution.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(state.context, options);
    cairo_font_options_destroy(options);
    state.layout = pango_layout_new(state.context);
}

CTextLayout::~CTextLayout() = default;

// A font that Pango cannot load is remembered as null and not tried again, so callers check the
// result. The pointer is borrowed: the state releases it at the end.
PangoFont* CTextLayout::SelectFont(const CFontSpec& font)
{
    CString key = FontKey(font);
    const auto [found, isNew] = m_pState->selected.try_emplace(key, nullptr);
    if (isNew)
        found->second = pango_font_map_load_font(m_pState->fontMap, m_pState->context, m_pState->Describe(key, font));
    return found->second;
}

std::vector<CRunGlyph> CTextLayout::DescribeGlyphs(const CFontSpec& font, std::span<const std::uint16_t> indices)
{
    std::vector<CRunGlyph> glyphs;
    PangoFont* selected = SelectFont(font);
    if (!selected)
    {
        // Without a font the result still has one entry per index, with no character and no
        // advance, so it lines up with the input.
        for (const std::uint16_t index : indices)
            glyphs.push_back({index, 0, 0});
        return glyphs;
    }
    // The HarfBuzz font belongs to the Pango font and must not be destroyed here.
    hb_font_t* shaping = pango_font_get_hb_font(selected);
    auto [known, isNew] = m_pState->characters.try_emplace(selected);
    if (isNew)
    {
        // The font maps characters to glyphs; read backwards, the lowest character of a glyph wins, so that a
        // glyph shared by a letter and its look-alikes of later blocks reads as the first.
        hb_set_t* points = hb_set_create();
        hb_face_collect_unicodes(hb_font_get_face(shaping), points);
        // Starting from the invalid value makes the set yield its smallest member first and then
        // go upwards. With try_emplace keeping the first entry, that order is what lets the lowest
        // character win.
        for (hb_codepoint_t point = HB_SET_VALUE_INVALID; hb_set_next(points, &point);)
        {
            hb_codepoint_t glyph = 0;
            if (hb_font_get_nominal_glyph(shaping, point, &glyph))
                known->second.try_emplace(glyph, char32_t(point));
        }
        hb_set_destroy(points);
    }
    cairo_scaled_font_t* scaled = pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(selected));
    for (const std::uint16_t index : indices)
    {
        const auto found = known->second.find(index);
        const cairo_glyph_t glyph{index, 0, 0};
        cairo_text_extents_t extents{};
        if (scaled)
            cairo_scaled_font_glyph_extents(scaled, &glyph, 1, &extents);
        // Cairo reports the advance in layout units, so 250 becomes 2.5 mm. A glyph that no
        // character maps to gets character 0, and without a scaled font the extents stay zero.
        glyphs.push_back({index, found == known->second.end() ? 0 : found->second, extents.x_advance / kLayoutScale});
    }
    return glyphs;
}

// Lets Cairo build the glyphs' path under the run's transform, then reads it back in page
// millimetres. Without a usable font the path comes back empty.
CMetaPath CTextLayout::GetGlyphOutlines(const CTextRun& run)
{
    CMetaPath outlines;
    PangoFont* selected = SelectFont(run.font);
    cairo_scaled_font_t* scaled = selected ? pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(selected)) : nullptr;
    if (!scaled)
        return outlines;
    CState& state = *m_pState;
    // The one-pixel surface is there because a Cairo context needs a target; nothing is painted on
    // it. It is made once and kept for later runs.
    if (!state.scratch)
    {
        state.scratchSurface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        state.scratch = cairo_create(state.scratchSurface);
    }
    cairo_t* cr = state.scratch;
    cairo_new_path(cr);
    cairo_identity_matrix(cr);
    // Cairo applies the last transform to a point first: a glyph is shrunk from layout units to
    // millimetres, stretched along the baseline, turned, and then moved to the origin. Another
    // order would stretch or turn the origin too. The angle is negated because Cairo turns
    // clockwise for positive angles when y grows downwards.
    cairo_translate(cr, run.origin.x, run.origin.y);
    cairo_rotate(cr, -run.angle * std::numbers::pi / 180);
    cairo_scale(cr, run.xScale, 1);
    cairo_scale(cr, 1 / kLayoutScale, 1 / kLayoutScale);
    cairo_set_scaled_font(cr, scaled);
    std::vector<cairo_glyph_t> glyphs;
    // Positions are distances on the page along the baseline, so the stretch is taken out before
    // the transform puts it back: 6 mm at an xScale of 2 becomes 300 units, which map to 300 / 100
    // * 2 = 6 mm. A glyph without a position goes to the run's origin.
    for (std::size_t i = 0; i < run.glyphs.size(); ++i)
        glyphs.push_back(
            {run.glyphs[i].index, i < run.positions.size() ? run.positions[i] / run.xScale * kLayoutScale : 0, 0});
    cairo_glyph_path(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    // On the page: the path as the device sees it.
    cairo_identity_matrix(cr);
    cairo_path_t* path = cairo_copy_path(cr);
    // Each element is a header followed by its points, and the header's length counts itself, so
    // points start at data[1] and the step leads to the next header.
    for (int i = 0; path->status == CAIRO_STATUS_SUCCESS && i < path->num_data; i += path->data[i].header.length)
    {
        const cairo_path_data_t* data = &path->data[i];
        switch (data->header.type)
        {
        case CAIRO_PATH_MOVE_TO:
            outlines.MoveTo({data[1].point.x, data[1].point.y});
            break;
        case CAIRO_PATH_LINE_TO:
            outlines.LineTo({data[1].point.x, data[1].point.y});
            break;
        case CAIRO_PATH_CURVE_TO:
            outlines.CurveTo({data[1].point.x, data[1].point.y}, {data[2].point.x, data[2].point.y},
                             {data[3].point.x, data[3].point.y});
            break;
        case CAIRO_PATH_CLOSE_PATH:
            outlines.Close();
            break;
        }
    }
    cairo_path_destroy(path);
    cairo_new_path(cr);
    // The non-zero rule keeps areas filled where contours running the same way overlap; even-odd
    // would cut holes there.
    outlines.evenOdd = false;
    return outlines;
}

// The layout stays this object's, and the next call with another text overwrites it. Width -1
// turns wrapping off, so a caller that wants lines has to set its width after this call, as
// BreakLines does.
PangoLayout* CTextLayout::Prepare(const CFontSpec& font, CStringView text)
{
    m_pState->SetFont(font);
    const std::string utf8 = ToUtf8(text);
    pango_layout_set_width(m_pState->layout, -1);
    pango_layout_set_text(m_pState->layout, utf8.data(), static_cast<int>(utf8.size()));
    return m_pState->layout;
}

int CTextLayout::CountUnknownGlyphs(const CFontSpec& font, CStringView text)
{
    return pango_layout_get_unknown_glyphs_count(Prepare(font, text));
}

// Reads whatever the layout holds, so call it right after Prepare. Measure is no substitute,
// because a cached result does not touch the layout.
double CTextLayout::GetBaseline()
{
    return pango_layout_get_baseline(m_pState->layout) / double(PANGO_SCALE) / kLayoutScale;
}

CTextMetrics CTextLayout::Measure(const CFontSpec& font, CStringView text)
{
    CString key = FontKey(font);
    // The separator marks where the font's part ends and the text begins.
    key += u'\x1E';
    key += text;
    if (const auto known = m_pState->measured.find(key); known != m_pState->measured.end())
        return known->second;
    PangoLayout* layout = Prepare(font, text);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const double scale = PANGO_SCALE * kLayoutScale;
    const double baseline = pango_layout_get_baseline(layout);
    // One millimetre is 1024 * 100 = 102400 units: a height of 512000 with its baseline at 409600
    // gives an ascent of 4 and a descent of 1. The baseline is the first line's, so with several
    // lines the descent takes in all the lines below it.
    const CTextMetrics metrics{logical.width / scale, baseline / scale, (logical.height - baseline) / scale};
    if (m_pState->measured.size() >= kMostCachedTexts)
        m_pState->measured.clear();
    m_pState->measured.emplace(std::move(key), metrics);
    return metrics;
}

std::vector<double> CTextLayout::GetAdvances(const CFontSpec& font, CStringView text)
{
    if (IsSimpleText(text))
    {
        // Shaping each text afresh costs more than the rest of the painting; single characters are measured once.
        std::vector<double>& known = m_pState->simpleAdvances[FontKey(font)];
        // Only a new table is filled with -1; for one that already has its size this changes
        // nothing, and measured advances stay.
        known.resize(0x300, -1);
        std::vector<double> advances(text.size());
        for (std::size_t i = 0; i < text.size(); ++i)
        {
            double& advance = known[text[i]];
            // The reference into the table stays good during this call, because GetShapedAdvances
            // does not touch simpleAdvances. In "AVA" the A is shaped once and read back the
            // second time.
            if (advance < 0)
                advance = GetShapedAdvances(font, text.substr(i, 1)).front();
            advances[i] = advance;
        }
        return advances;
    }
    return GetShapedAdvances(font, text);
}

std::vector<double> CTextLayout::GetShapedAdvances(const CFontSpec& font, CStringView text)
{
    std::string utf8;
    // Pango's byte indices refer to the string that Prepare encodes, so this table holds only
    // while converting character by character gives the same bytes as converting the whole text.
    const std::vector<int> unitAtByte = Utf16Offsets(text, utf8);
    PangoLayout* layout = Prepare(font, text);
    // Each cluster's width goes to its first unit, in the text's order: a right-to-left text is as wide as it is
    // drawn, whichever way its characters run on the page.
    std::vector<double> advances(text.size(), 0);
    PangoLayoutIter* iterator = pango_layout_get_iter(layout);
    do
    {
        PangoRectangle extents;
        pango_layout_iter_get_cluster_extents(iterator, nullptr, &extents);
        const int byte = pango_layout_iter_get_index(iterator);
        // A cluster of e and a combining accent, 2 mm wide, gives 2 and 0. The check drops
        // positions at the text's end, and the one that an empty text still yields at byte 0,
        // where `advances` has no entry.
        if (byte >= 0 && static_cast<std::size_t>(byte) < utf8.size())
            advances[unitAtByte[byte]] += extents.width / (PANGO_SCALE * kLayoutScale);
    } while (pango_layout_iter_next_cluster(iterator));
    pango_layout_iter_free(iterator);
    return advances;
}

std::vector<CString> CTextLayout::BreakLines(const CFontSpec& font, CStringView text, double width)
{
    std::string utf8;
    const std::vector<int> unitAtByte = Utf16Offsets(text, utf8);
    PangoLayout* layout = Prepare(font, text);
    // A negative width is raised to 0, since Pango reads -1 as no limit and would not wrap at all.
    // 50 mm becomes 5120000 units.
    pango_layout_set_width(layout, static_cast<int>(std::max(width, 0.0) * kLayoutScale * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    std::vector<CString> lines;
    PangoLayoutIter* iterator = pango_layout_get_iter(layout);
    do
    {
        const PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iterator);
        const std::size_t start = unitAtByte[line->start_index];
        // Pango gives a line's start and length in bytes; the table turns both ends into units, so
        // that each line is cut from the caller's own text.
        const std::size_t end = unitAtByte[std::min<std::size_t>(line->start_index + line->length, utf8.size())];
        lines.emplace_back(text.substr(start, end - start));
    } while (pango_layout_iter_next_line(iterator));
    pango_layout_iter_free(iterator);
    pango_layout_set_width(layout, -1);
    return lines;
}
