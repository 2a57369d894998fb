// The smallest PNG writer that the back ends need to embed pictures: 8-bit RGBA, compressed with zlib.
#pragma once

#include "components/metafile/metafile_backend.h"

CByteArray WritePng(const CMetaImage& image);
