// The engine's host object. An exporter calls two of its several hundred operations.
#pragma once

#include "api/exporter.h"

enum class HostText : std::int32_t
{
    DecimalSeparator = 14,
    ThousandsSeparator = 15
};

struct IRvXHostTexts : ReservedSlots<IUnknown, 88>
{
    /// Slot 91. The capacity counts the terminator.
    virtual HRESULT GetText(std::int32_t job, HostText request, char16_t* buffer, std::uint32_t capacity) = 0;
};

struct IRvXHost : ReservedSlots<IRvXHostTexts, 249>
{
    static constexpr GUID IID = MakeRavoraId(0x3CBAE4F3);

    /// Slot 341. Writes the engine's resources whose names match the regular expression into the folder, and
    /// answers the full names of the files, separated by tabs.
    virtual HRESULT WriteResources(LPCWSTR pattern, LPCWSTR folder, BSTR* fileNames) = 0;
};
