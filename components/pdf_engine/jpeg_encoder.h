#pragma once

#include "components/metafile/metafile_backend.h"

/// A JPEG file of an opaque picture, at a quality of 1 to 100.
CByteArray EncodeJpeg(const CMetaImage& image, int quality);
