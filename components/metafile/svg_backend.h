// The player's back end for SVG: one document per page, of the page's physical size in millimetres, with texts as
// real text and pictures embedded as PNG.
//
// The document goes to the sink in pieces as it is drawn; EndPage writes the rest. Texts are escaped, and
// characters that XML cannot hold are left out, so that the document is always well-formed.
#pragma once

#include "components/metafile/metafile_backend.h"

#include <functional>
#include <memory>

/// Takes the document's bytes; what it throws reaches the back end's caller.
using CSvgSink = std::function<void(std::string_view bytes)>;

/// What the back end learns of the fonts that show its texts.
class ISvgFonts
{
public:
    virtual ~ISvgFonts() = default;
    virtual CTextMetrics Measure(const CFontSpec& font, CStringView text) = 0;
    virtual std::vector<CRunGlyph> DescribeGlyphs(const CFontSpec& font, std::span<const std::uint16_t> indices) = 0;
    /// The outlines of the run's glyphs, on the page.
    virtual CMetaPath GetGlyphOutlines(const CTextRun& run) = 0;
};

/// Without fonts, which must outlive the back end, texts are measured by a rule of thumb, and texts given as glyphs
/// are left out.
std::unique_ptr<IMetafileBackend> CreateSvgBackend(CSvgSink sink, ISvgFonts* fonts = nullptr);
