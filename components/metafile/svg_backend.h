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
using CTextMeasurer = std::function<CTextMetrics(const CFontSpec& font, CStringView text)>;

/// Without a measurer, texts are measured by a rule of thumb.
std::unique_ptr<IMetafileBackend> CreateSvgBackend(CSvgSink sink, CTextMeasurer measurer = {});
