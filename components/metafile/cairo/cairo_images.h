// Pictures of the player handed to Cairo, for the back ends that keep them in a document.
#pragma once

#include "components/metafile/metafile_backend.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

/// An image surface with pixels of its own, since a document surface keeps its sources until the page is written.
/// Throws CException when memory runs out.
cairo_surface_t* CreateCairoImage(const CMetaImage& image);

/// Fills the current path with the tile repeated from the origin, one of its pixels being `pixel` units wide.
void FillWithPattern(cairo_t* cr, cairo_surface_t* tile, double pixel);

/// The same picture always gives the same text, so that a document that shows it on many pages stores it once.
std::string GetPictureIdentity(const CMetaImage& image);
