#pragma once

#include "frame/server/enumerator.h"

/// Every kind of exporter, in the order in which the engine meets them.
CExporterTable GetExporterTable();
