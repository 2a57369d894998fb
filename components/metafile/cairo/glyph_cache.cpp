/*
 * Finds a glyph for each character of a plain text, and gives up on the whole text when one
 * character cannot stand alone. Find takes the font's table from SelectFont, fills its gaps
 * through Shape, which lays out a single character, and collects the glyphs in a buffer that the
 * next search reuses. Measure adds up their advances, or leaves the text to the layout.
 */
#include "components/metafile/cairo/glyph_cache.h"

#include <pango/pangocairo.h>

namespace
{
// Underline and strike-out are left out of the key, as Find turns such fonts away before it is
// made.
CString FontKey(const CFontSpec& font)
{
    CString key = font.family;
    for (const double number : {font.size, double(font.weight), double(font.italic)})
    {
        key += u'\x1F';
        for (const char digit : std::to_string(number))
            key += char16_t(digit);
    }
    return key;
}
} // namespace

CGlyphCache::~CGlyphCache()
{
    for (PangoFont* font : m_fonts)
        g_object_unref(font);
}

std::optional<CCachedGlyph> CGlyphCache::Shape(const CFontSpec& font, char16_t character)
{
    PangoLayout* layout = m_layout.Prepare(font, CStringView(&character, 1));
    PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
    if (!line || !line->runs || line->runs->next)
        return std::nullopt;
    const auto* run = static_cast<const PangoGlyphItem*>(line->runs->data);
    if (run->glyphs->num_glyphs != 1 || (run->glyphs->glyphs[0].glyph & PANGO_GLYPH_UNKNOWN_FLAG))
        return std::nullopt;
    PangoFont* found = run->item->analysis.font;
    // The reference keeps the font pointer in cached glyphs valid until the destructor.
    if (std::ranges::find(m_fonts, found) == m_fonts.end())
        m_fonts.push_back(PANGO_FONT(g_object_ref(found)));
    const PangoGlyphInfo& glyph = run->glyphs->glyphs[0];
    return CCachedGlyph{found, glyph.glyph, glyph.geometry.width / (double(PANGO_SCALE) * CTextLayout::kLayoutScale)};
}

CGlyphCache::CFontGlyphs& CGlyphCache::SelectFont(const CFontSpec& font)
{
    if (!m_pLastFont || !(font == m_lastSpec))
    {
        const auto [entry, isNew] = m_mapFonts.try_emplace(FontKey(font));
        if (isNew)
            entry->second.lineMetrics = m_layout.Measure(font, u"x");
        // The pointer survives later insertions, since an unordered_map does not move its
        // elements.
        m_pLastFont = &entry->second;
        m_lastSpec = font;
    }
    return *m_pLastFont;
}

CTextMetrics CGlyphCache::Measure(const CFontSpec& font, CStringView text)
{
    const std::optional<std::span<const CCachedGlyph>> glyphs = Find(font, text);
    if (!glyphs)
        return m_layout.Measure(font, text);
    // Find has just selected this font, so m_pLastFont is set and is the right one.
    CTextMetrics metrics = m_pLastFont->lineMetrics;
    metrics.width = 0;
    for (const CCachedGlyph& glyph : *glyphs)
        metrics.width += glyph.advance;
    return metrics;
}

std::optional<std::span<const CCachedGlyph>> CGlyphCache::Find(const CFontSpec& font, CStringView text)
{
    if (font.underline || font.strikeOut || text.empty() || !std::ranges::all_of(text, IsStandAlone))
        return std::nullopt;
    CFontGlyphs& glyphs = SelectFont(font);
    m_glyphs.clear();
    for (const char16_t unit : text)
    {
        auto known = glyphs.glyphs.find(unit);
        // A failure is stored as well, so the character is not shaped again.
        if (known == glyphs.glyphs.end())
            known = glyphs.glyphs.emplace(unit, Shape(font, unit)).first;
        if (!known->second)
            return std::nullopt;
        m_glyphs.push_back(*known->second);
    }
    return std::span<const CCachedGlyph>(m_glyphs);
}
