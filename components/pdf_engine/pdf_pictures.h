// Pictures of a PDF document: each stored once however many pages show it, and opaque photographs as JPEG where
// that makes them smaller.
#pragma once

#include "components/metafile/metafile_backend.h"

#include <unordered_map>

typedef struct _cairo_surface cairo_surface_t;

class CPdfPictures
{
public:
    /// Opaque pictures are stored as JPEG of this quality where it is below 100.
    explicit CPdfPictures(int jpegQuality) : m_nJpegQuality(jpegQuality) {}

    /// A surface of the picture's own, for the caller to destroy, that tells Cairo how to store it.
    /// Throws CException when memory runs out.
    cairo_surface_t* CreateSurface(const CMetaImage& image);

private:
    int m_nJpegQuality;
    /// By picture: its JPEG file, or none for a picture that stays lossless.
    std::unordered_map<std::string, std::shared_ptr<const CByteArray>> m_mapJpegs;
};
