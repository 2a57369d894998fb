// The module's one creatable class, as the COM entry points need it.
#pragma once

#include "frame/server/enumerator.h"

/// The class factory of CMainWrapper, whose enumerators walk the table. The table outlives every object.
HRESULT GetMainWrapperClassObject(CExporterTable table, const GUID& id, void** object);

/// Enters the class in the registry; answers whether that worked.
bool RegisterMainWrapper();
