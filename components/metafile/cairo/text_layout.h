// Text measured and laid out with Pango, in millimetres. One object keeps its fonts and its layout for as long as
// it lives, since making them afresh for every text costs more than drawing it.
#pragma once

#include "components/metafile/metafile_backend.h"

#include <memory>

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFont PangoFont;

class CTextLayout
{
public:
    CTextLayout();
    ~CTextLayout();
    CTextLayout(const CTextLayout&) = delete;
    CTextLayout& operator=(const CTextLayout&) = delete;

    CTextMetrics Measure(const CFontSpec& font, CStringView text);

    /// The width that each UTF-16 unit takes, in the text's order; the second unit of a pair and the later units
    /// of a cluster get 0. They add up to the text's width, in right-to-left scripts too. Latin texts are measured
    /// character by character, without kerning.
    std::vector<double> GetAdvances(const CFontSpec& font, CStringView text);

    /// The text broken into lines no wider than `width`, at word ends where it can be and anywhere where it must.
    std::vector<CString> BreakLines(const CFontSpec& font, CStringView text, double width);

    /// How many characters no installed font has, and which are drawn as boxes.
    int CountUnknownGlyphs(const CFontSpec& font, CStringView text);

    /// The font that the description selects for its family, at kLayoutScale units to the millimetre: the font whose
    /// glyphs a metafile names by index. The layout keeps it.
    PangoFont* SelectFont(const CFontSpec& font);

    /// The glyphs of the font that the description selects, by their indices: the character that each stands for, by
    /// the font's map of characters (the lowest where several map to it), and its advance.
    std::vector<CRunGlyph> DescribeGlyphs(const CFontSpec& font, std::span<const std::uint16_t> indices);

    /// The outlines of a run's glyphs, each at its position, on the page.
    CMetaPath GetGlyphOutlines(const CTextRun& run);

    /// The layout holding the text, at kLayoutScale units to the millimetre, for drawing.
    PangoLayout* Prepare(const CFontSpec& font, CStringView text);

    /// The distance from the layout's top to its first baseline, in millimetres.
    double GetBaseline();

    static constexpr double kLayoutScale = 100;

private:
    std::vector<double> GetShapedAdvances(const CFontSpec& font, CStringView text);

    struct CState;
    std::unique_ptr<CState> m_pState;
};
