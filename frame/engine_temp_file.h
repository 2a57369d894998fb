#pragma once

#include "platform/types.h"

/// Has the engine create an empty temporary file with that extension, and answers its path. Throws CFileException.
CString CreateEngineTempFile(LPCWSTR extension);
