// Glyphs of the characters that need no shaping, each found once per font: most report texts are made of them,
// and shaping every text afresh costs more than drawing it. For the vector back ends, which draw glyphs themselves.
#pragma once

#include "components/metafile/cairo/text_layout.h"

#include <optional>
#include <span>
#include <unordered_map>

typedef struct _PangoFont PangoFont;

struct CCachedGlyph
{
    PangoFont* font; ///< the cache's; the font that has the character, the named one or a fallback
    unsigned glyph;  ///< its index in that font
    double advance;  ///< millimetres
};

class CGlyphCache
{
public:
    /// The layout finds each character's glyph; it must outlive the cache.
    explicit CGlyphCache(CTextLayout& layout) : m_layout(layout) {}
    ~CGlyphCache();
    CGlyphCache(const CGlyphCache&) = delete;
    CGlyphCache& operator=(const CGlyphCache&) = delete;

    /// A glyph per UTF-16 unit of the text, or nothing for a text with a character that takes part in shaping
    /// (combining marks, joining scripts, pairs of units) or a font that draws lines of its own.
    std::optional<std::span<const CCachedGlyph>> Find(const CFontSpec& font, CStringView text);

    /// The text's width from its glyphs, its ascent and descent the font's; the layout's for any other text.
    CTextMetrics Measure(const CFontSpec& font, CStringView text);

private:
    struct CFontGlyphs
    {
        std::unordered_map<char16_t, std::optional<CCachedGlyph>> glyphs; ///< none for a character that needs shaping
        CTextMetrics lineMetrics;
    };

    CFontGlyphs& SelectFont(const CFontSpec& font);
    std::optional<CCachedGlyph> Shape(const CFontSpec& font, char16_t character);

    CTextLayout& m_layout;
    std::unordered_map<CString, CFontGlyphs> m_mapFonts;
    CFontSpec m_lastSpec;
    CFontGlyphs* m_pLastFont = nullptr;
    std::vector<CCachedGlyph> m_glyphs;
    std::vector<PangoFont*> m_fonts; ///< one reference each
};
