// Links over the web addresses of a PDF page's texts.
#pragma once

#include "components/metafile/metafile_backend.h"
#include "components/pdf_engine/web_addresses.h"

typedef struct _cairo cairo_t;

/// A link area over each of the text's addresses. The context is in the text's own space, from the start of its
/// baseline; `advances` are those of its UTF-16 units, and the metrics' ascent and descent those of its font.
void AddLinkAreas(cairo_t* cr, CStringView text, std::span<const CWebAddress> addresses,
                  std::span<const double> advances, const CTextMetrics& metrics);
