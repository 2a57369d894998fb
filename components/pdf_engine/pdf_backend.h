// The player's back end for PDF pages: Cairo's PDF surface, with Pango for text, so that every text stays text
// (searchable, in subsets of the fonts that draw it) and characters that the named font lacks come from one that
// has them.
#pragma once

#include "components/metafile/metafile_backend.h"

#include <memory>

typedef struct _cairo_surface cairo_surface_t;

struct CPdfPageSettings
{
    bool createLinks = true; ///< web addresses in texts become links
    int jpegQuality = 75;    ///< opaque pictures below 100 are stored as JPEG
};

/// Draws on the surface, which stays the caller's, a page per BeginPage. EndPage outside a page does nothing.
std::unique_ptr<IMetafileBackend> CreatePdfBackend(cairo_surface_t* surface, const CPdfPageSettings& settings);
