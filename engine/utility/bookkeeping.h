// What the extensions have announced to the engine and not yet taken back. After an export all of it should be gone.
#pragma once

#include "platform/types.h"

struct CBookkeeping
{
    CStringList moduleFiles;
    CStringList moduleNames;
    std::size_t handles = 0;
    int temporaryFileScopes = 0;
};

CBookkeeping GetBookkeeping();
