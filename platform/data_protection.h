// Secrets kept for the user who saved them: authenticated encryption under a random key of that user's, in a file
// that only they can read.
#pragma once

#include "platform/types.h"

#include <optional>

/// Empty when no key can be had.
CByteArray ProtectData(CByteView plain);

/// Nothing when the bytes were not protected by this user, or were changed since.
std::optional<CByteArray> UnprotectData(CByteView protectedData);
