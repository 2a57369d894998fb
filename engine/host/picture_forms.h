// The forms in which the engine hands out a picture besides its own file.
#pragma once

#include "platform/types.h"

/// The picture file (PNG or JPEG) as a packed device-independent bitmap: its BITMAPINFOHEADER, then 24-bit rows
/// from the bottom up. Throws CException for a file that cannot be decoded.
CByteArray MakePackedBitmap(CByteView pictureFile);

/// A Windows metafile that draws that bitmap over its whole extent.
CByteArray MakeWindowsMetafile(CByteView pictureFile);
