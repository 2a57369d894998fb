// The system's debug output. Lines are dropped unless the host listens.
#pragma once

#include "platform/types.h"

#include <functional>

void OutputDebugString(CStringView line);
void SetDebugOutputListener(std::function<void(CStringView line)> listener);
