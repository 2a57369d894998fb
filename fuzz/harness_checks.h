#pragma once

#include "platform/types.h"

/// Stops the process when a reader breaks a promise, so that the fuzzer keeps the input.
void Require(bool condition, const char* promise);

/// The input as UTF-16: each byte is one unit, but for 0xFF, which takes the two bytes after it as a unit of their
/// own, so that characters beyond Latin-1 and lone surrogates are reached too.
CString WidenBytes(CByteView input);
