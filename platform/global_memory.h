// Blocks of memory that one module allocates and another frees, as the Windows heap functions hand them over.
#pragma once

#include "platform/types.h"

using HGLOBAL = struct CGlobalBlock*;

/// Null when the memory cannot be had.
HGLOBAL GlobalAlloc(std::size_t size);
std::size_t GlobalSize(HGLOBAL block);
std::uint8_t* GlobalLock(HGLOBAL block);
void GlobalUnlock(HGLOBAL block);
void GlobalFree(HGLOBAL block);
