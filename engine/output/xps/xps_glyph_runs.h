// Texts as the glyph runs of XPS pages: for each font that draws a part of a text, the indices of its glyphs in
// that font and their advances, with cluster maps where characters and glyphs do not pair off.
#pragma once

#include "components/metafile/cairo/glyph_cache.h"
#include "engine/output/xps/xps_fonts.h"

#include <unordered_map>

struct CXpsGlyphRun
{
    PangoFont* font = nullptr;
    double emSize = 0; ///< millimetres
    double x = 0;      ///< of the run's start, along the baseline: its right end where it runs leftwards
    int bidiLevel = 0; ///< odd for a run from right to left
    CString text;
    std::string indices; ///< the value of the Indices attribute
};

class CXpsGlyphShaper
{
public:
    /// All three must outlive the shaper; the fonts learn of every glyph that a run uses.
    CXpsGlyphShaper(CTextLayout& layout, CGlyphCache& glyphs, CXpsFonts& fonts)
        : m_layout(layout), m_glyphs(glyphs), m_fonts(fonts)
    {
    }

    /// The runs of the text from the start of its baseline, each of one font.
    std::vector<CXpsGlyphRun> Shape(const CFontSpec& font, CStringView runText);

    /// The run of a text given as glyphs, by their indices in the font that its spec selects; its text only where
    /// the font maps every glyph to its character.
    std::vector<CXpsGlyphRun> Name(const CTextRun& run);

private:
    std::vector<CXpsGlyphRun> ShapeSimply(const CFontSpec& font, CStringView runText);
    double GetEmSize(PangoFont* font);

    CTextLayout& m_layout;
    CGlyphCache& m_glyphs;
    CXpsFonts& m_fonts;
    std::unordered_map<PangoFont*, double> m_mapEmSizes; ///< of the glyph cache's fonts, which it keeps
};
