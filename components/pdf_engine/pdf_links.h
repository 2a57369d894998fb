// Links of a PDF page: over the web addresses of its texts, and over the areas the page marks as links.
#pragma once

#include "components/metafile/metafile_backend.h"
#include "platform/web_addresses.h"

#include <array>

typedef struct _cairo cairo_t;

/// Makes the area, in device space as Cairo asks, a link to the address.
void TagLink(cairo_t* cr, const std::array<double, 4>& area, CStringView address);

/// A link area over each of the text's addresses. The context is in the text's own space, from the start of its
/// baseline; `advances` are those of its UTF-16 units, and the metrics' ascent and descent those of its font.
void AddLinkAreas(cairo_t* cr, CStringView text, std::span<const CWebAddress> addresses,
                  std::span<const double> advances, const CTextMetrics& metrics);
