// The engine's text device as its output module offers it.
#pragma once

#include "data_exports/text/text_device.h"

/// A job of the output module's text device, which the layout path drives.
std::unique_ptr<CTextDevice> MakeOutputTextDevice();
