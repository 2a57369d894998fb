// VXCT23, the engine's controls module: dialog templates and named control groups.
#pragma once

#include "platform/dialog.h"

using HCONTROLSUPPORT = struct CControlSupport*;

extern "C"
{
    /// Every exporter holds one support object.
    HCONTROLSUPPORT CtlCreateSupport();
    void CtlFreeSupport(HCONTROLSUPPORT support);

    /// Null when the resource module has no such template. It is valid while that module is loaded.
    const CDialogTemplate* CtlLoadDialogTemplate(HMODULE resources, std::uint16_t id);

    /// Not 0 when the module has dealt with the message.
    std::int32_t CtlPreTranslateMessage(HWND window, const CDialogMessage* message);

    /// The bits are those of GroupState.
    std::int32_t CtlGetGroupState(HWND dialog, LPCWSTR group);
    void CtlSetGroupState(HWND dialog, LPCWSTR group, std::int32_t state);
}
