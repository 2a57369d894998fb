#include "engine/output/xps/xps_glyph_runs.h"

#include "components/open_xml/xml_writer.h"
#include "platform/encoding.h"
#include "platform/text.h"

#include <pango/pangocairo.h>

namespace
{
constexpr double kLayoutUnitsPerMillimetre = CTextLayout::kLayoutScale * PANGO_SCALE;

/// Advances count in hundredths of the em; two places more are finer than any printer draws.
constexpr int kAdvanceDecimals = 2;

std::string Hundredths(double value)
{
    std::string text;
    AppendDecimal(text, value, kAdvanceDecimals);
    return text;
}
} // namespace

/// In millimetres.
double CXpsGlyphShaper::GetEmSize(PangoFont* font)
{
    auto [known, isNew] = m_mapEmSizes.try_emplace(font, 0);
    if (isNew)
    {
        PangoFontDescription* description = pango_font_describe_with_absolute_size(font);
        known->second = pango_font_description_get_size(description) / kLayoutUnitsPerMillimetre;
        pango_font_description_free(description);
    }
    return known->second;
}

/// A glyph per character, from the cache: runs of one font each.
std::vector<CXpsGlyphRun> CXpsGlyphShaper::ShapeSimply(const CFontSpec& font, CStringView runText)
{
    std::vector<CXpsGlyphRun> runs;
    const std::optional<std::span<const CCachedGlyph>> glyphs = m_glyphs.Find(font, runText);
    if (!glyphs)
        return runs;
    double x = 0;
    for (std::size_t i = 0; i < glyphs->size(); ++i)
    {
        const CCachedGlyph& glyph = (*glyphs)[i];
        if (runs.empty() || runs.back().font != glyph.font)
            runs.push_back({glyph.font, GetEmSize(glyph.font), x, {}, {}});
        CXpsGlyphRun& run = runs.back();
        m_fonts.Use(glyph.font, glyph.glyph);
        run.text += runText[i];
        if (!run.indices.empty())
            run.indices += ';';
        AppendDecimal(run.indices, glyph.glyph, 0);
        run.indices += ',';
        AppendDecimal(run.indices, glyph.advance / run.emSize * 100, kAdvanceDecimals);
        x += glyph.advance;
    }
    return runs;
}

std::vector<CXpsGlyphRun> CXpsGlyphShaper::Name(const CTextRun& run)
{
    PangoFont* font = m_layout.SelectFont(run.font);
    if (!font || run.xScale <= 0)
        return {};
    CXpsGlyphRun glyphs{font, GetEmSize(font), 0, {}, {}};
    if (glyphs.emSize <= 0)
        return {};
    const bool mapsEvery = run.MapsEveryGlyph();
    for (std::size_t i = 0; i < run.glyphs.size(); ++i)
    {
        const CRunGlyph& glyph = run.glyphs[i];
        m_fonts.Use(font, glyph.index);
        const double start = i < run.positions.size() ? run.positions[i] : 0;
        const double end = i + 1 < run.positions.size() ? run.positions[i + 1] : run.width;
        if (!glyphs.indices.empty())
            glyphs.indices += ';';
        glyphs.indices +=
            std::to_string(glyph.index) + "," + Hundredths((end - start) / run.xScale / glyphs.emSize * 100);
        if (mapsEvery)
            AppendCodePoint(glyphs.text, glyph.character);
    }
    return {glyphs};
}

std::vector<CXpsGlyphRun> CXpsGlyphShaper::Shape(const CFontSpec& font, CStringView runText)
{
    if (std::vector<CXpsGlyphRun> simple = ShapeSimply(font, runText); !simple.empty())
        return simple;
    PangoLayout* layout = m_layout.Prepare(font, runText);
    const std::string_view utf8 = pango_layout_get_text(layout);
    std::vector<CXpsGlyphRun> runs;
    PangoLayoutIter* iterator = pango_layout_get_iter(layout);
    do
    {
        const PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iterator);
        if (!run)
            continue;
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iterator, nullptr, &logical);
        CXpsGlyphRun glyphs{run->item->analysis.font, 0, logical.x / kLayoutUnitsPerMillimetre, {}, {}};
        // Not from the cache of sizes: a font of the layout may go, and another take its address.
        PangoFontDescription* description = pango_font_describe_with_absolute_size(glyphs.font);
        glyphs.emSize = pango_font_description_get_size(description) / kLayoutUnitsPerMillimetre;
        pango_font_description_free(description);
        if (glyphs.emSize <= 0)
            continue;

        // Pango keeps a run's glyphs in the order they stand on the page; a page's glyphs come in the text's own
        // order, and a run of an odd level starts at its right end and runs leftwards.
        const PangoGlyphString* string = run->glyphs;
        const bool isRightToLeft = run->item->analysis.level % 2 != 0;
        glyphs.bidiLevel = run->item->analysis.level;
        if (isRightToLeft)
            glyphs.x += logical.width / kLayoutUnitsPerMillimetre;
        const auto glyphAt = [&](int order) { return isRightToLeft ? string->num_glyphs - 1 - order : order; };
        const int itemStart = run->item->offset, itemEnd = run->item->offset + run->item->length;
        for (int first = 0; first < string->num_glyphs;)
        {
            // A cluster: the glyphs that share a start in the text, and the characters up to the next one.
            const int clusterStart = string->log_clusters[glyphAt(first)];
            int last = first + 1;
            while (last < string->num_glyphs && string->log_clusters[glyphAt(last)] == clusterStart)
                ++last;
            const int byteStart = itemStart + clusterStart;
            const int byteEnd = last < string->num_glyphs ? itemStart + string->log_clusters[glyphAt(last)] : itemEnd;
            const CString characters =
                FromUtf8(utf8.substr(std::size_t(byteStart), std::size_t(std::max(byteEnd - byteStart, 0))));
            glyphs.text += characters;
            if (!glyphs.indices.empty())
                glyphs.indices += ';';
            if (characters.size() != 1 || last - first != 1)
                glyphs.indices += "(" + std::to_string(characters.size()) + ":" + std::to_string(last - first) + ")";
            for (int g = first; g < last; ++g)
            {
                const PangoGlyphInfo& info = string->glyphs[glyphAt(g)];
                // An empty or missing glyph is drawn as the font's first one, which is blank.
                const unsigned glyph =
                    (info.glyph & PANGO_GLYPH_UNKNOWN_FLAG) || info.glyph == PANGO_GLYPH_EMPTY ? 0 : info.glyph;
                m_fonts.Use(glyphs.font, glyph);
                const double advance = info.geometry.width / kLayoutUnitsPerMillimetre / glyphs.emSize * 100;
                if (g > first)
                    glyphs.indices += ';';
                glyphs.indices += std::to_string(glyph) + "," + Hundredths(advance);
            }
            first = last;
        }
        runs.push_back(std::move(glyphs));
    } while (pango_layout_iter_next_run(iterator));
    pango_layout_iter_free(iterator);
    return runs;
}
