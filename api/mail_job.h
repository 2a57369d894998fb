// The mail job of VXLS23, the engine's output module.
#pragma once

#include "platform/types.h"

using HMAILJOB = struct CMailJob*;

extern "C"
{
    HMAILJOB OutMailJobCreate(std::int32_t language);

    /// A later value replaces an earlier one. Lists of recipients and attachments are separated by tabs.
    void OutMailJobSetValue(HMAILJOB job, LPCWSTR key, LPCWSTR value);
    void OutMailJobGetValue(HMAILJOB job, LPCWSTR key, char16_t* buffer, std::uint32_t capacity);

    /// With an owner window the user sees the mail first. 0 sent, -99 cancelled, anything else a failure.
    std::int32_t OutMailJobSend(HMAILJOB job, HWND owner);
    void OutMailJobFree(HMAILJOB job);
}
