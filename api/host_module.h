// VXRV23, the engine's host module.
#pragma once

#include "platform/automation.h"

constexpr std::int32_t kDebugChannelService = 13;

extern "C"
{
    /// Puts the service's interface into the variant; for kDebugChannelService an IRvXDebugChannel.
    HRESULT HostGetService(std::int32_t service, std::int32_t reserved, VARIANT* result);

    /// One line straight to the engine's debug output.
    void HostDebugOutput(std::int32_t level, LPCWSTR text);

    /// Creates an empty temporary file and puts its full name into the buffer, which is empty after a failure.
    std::int32_t HostGetTempFileName(LPCWSTR prefix, LPCWSTR extension, char16_t* buffer, std::uint32_t capacity,
                                     void* reserved);
}
