#pragma once

/// Readies libgsf once for the process, whichever thread comes first.
void InitCompoundFiles();
