#pragma once

#include "platform/types.h"

#include <optional>

struct CPictureSize
{
    int width, height;
    bool isJPEG;
};

/// The pixel size of a PNG or JPEG picture; none for anything else.
std::optional<CPictureSize> GetPictureSize(CByteView picture);
