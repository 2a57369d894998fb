// Pictures of the player handed to Cairo, for the back ends that keep them in a document.
#pragma once

#include "components/metafile/metafile_backend.h"

typedef struct _cairo_surface cairo_surface_t;

/// An image surface with pixels of its own, since a document surface keeps its sources until the page is written.
/// Throws CException when memory runs out.
cairo_surface_t* CreateCairoImage(const CMetaImage& image);

/// The same picture always gives the same text, so that a document that shows it on many pages stores it once.
std::string GetPictureIdentity(const CMetaImage& image);
