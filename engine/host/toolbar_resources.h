// The engine's named resources that exported pages ask for: the page toolbar's scripts, style sheets and pictures.
#pragma once

#include "platform/types.h"

/// Writes the resources whose names match the regular expression into the folder, which is created, and answers
/// the full names of the files written. Throws CFileException when one cannot be written.
CStringList WriteNamedResources(CStringView pattern, CStringView folder);
