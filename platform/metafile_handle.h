// Enhanced metafiles as handles: the form in which a page picture is passed to another module.
#pragma once

#include "platform/types.h"

#include <memory>

struct CEnhMetaFile
{
    CByteArray bytes;
};

using HENHMETAFILE = const CEnhMetaFile*;

/// Empty unless the bytes begin with a metafile header. The records are checked by whoever plays them.
std::unique_ptr<CEnhMetaFile> SetEnhMetaFileBits(CByteArray bytes);
