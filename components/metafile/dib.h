// Device-independent bitmaps, as metafile records and bitmap files carry them.
#pragma once

#include "components/metafile/metafile_backend.h"

/// The largest picture that is decoded, in pixels: beyond it a bitmap is treated as damaged.
constexpr std::int64_t kLargestDibPixels = std::int64_t(1) << 28;

/// Decodes an info header with its colour table and the pixel bits: 1, 4, 8, 16, 24 or 32 bits, uncompressed, with
/// bit fields or run lengths, or a JPEG or PNG picture in place of the bits. Nothing for a compression that it does
/// not know. Throws CMetafileError when the bits do not hold what the header promises. `withAlpha` keeps the fourth
/// byte of 32-bit pixels as their opacity; `isPremultiplied` says that the colours are already scaled by it, as
/// the sources of blending records are.
std::optional<CMetaImage> DecodeDib(CByteView info, CByteView bits, bool withAlpha = false,
                                    bool isPremultiplied = false);
