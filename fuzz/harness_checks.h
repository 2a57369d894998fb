#pragma once

#include "platform/types.h"

/// Stops the process when a reader breaks a promise, so that the fuzzer keeps the input.
void Require(bool condition, const char* promise);

/// The input as UTF-16, one unit per byte: RTF is read from text that came as 8-bit characters.
CString WidenBytes(CByteView input);
