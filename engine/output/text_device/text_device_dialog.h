// The text device's own options dialog: emulation, destination and what follows each page.
#pragma once

#include "engine/output/text_device/text_job.h"
#include "platform/window.h"

/// Shows the job's options and changes them when the user confirms; answers IDOK or IDCANCEL.
int ShowTextDeviceDialog(CTextJob& job, HWND owner);
