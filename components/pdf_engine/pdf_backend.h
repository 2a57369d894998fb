// The player's back end for PDF pages: Cairo's PDF surface, with Pango for text, so that every text stays text
// (searchable, in subsets of the fonts that draw it) and characters that the named font lacks come from one that
// has them.
#pragma once

#include "components/metafile/metafile_backend.h"
#include "components/pdf_engine/pdf_settings.h"

#include <memory>

typedef struct _cairo_surface cairo_surface_t;

class CPdfFontUses;

struct CPdfPageSettings
{
    bool createLinks = true; ///< web addresses in texts become links
    int jpegQuality = 75;    ///< opaque pictures below 100 are stored as JPEG
    CPdfPlacement placement;
    bool outlines = false;         ///< texts are drawn as the outlines of their glyphs, without fonts
    CPdfFontUses* fonts = nullptr; ///< learns which fonts the texts take
};

/// How the next page's drawing is laid on its sheet: turned a quarter anticlockwise, for a picture that stands
/// upright on a sheet that lies on its side (or the other way round); then moved and made smaller, for a drawing
/// that reaches beyond the sheet.
struct CPdfSheetPlacement
{
    bool turned = false;
    double scale = 1, left = 0, top = 0; ///< the drawing's point that comes to the sheet's top left corner
};

class IPdfBackend : public IMetafileBackend
{
public:
    virtual void PlaceNextPage(const CPdfSheetPlacement& placement) = 0;
};

/// Draws on the surface, which stays the caller's, a page per BeginPage. EndPage outside a page does nothing.
std::unique_ptr<IPdfBackend> CreatePdfBackend(cairo_surface_t* surface, const CPdfPageSettings& settings);
