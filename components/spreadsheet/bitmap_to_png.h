#pragma once

#include "platform/types.h"

#include <optional>

/// A Windows bitmap file, uncompressed in 1, 4, 8, 24 or 32 bits per pixel, as a PNG picture; none for anything
/// else. Workbooks hold only PNG and JPEG pictures, and an engine delivers bitmaps when JPEG is not to be used.
std::optional<CByteArray> ConvertBitmapToPNG(CByteView bitmap);
