#pragma once
// Registering the fake CAD server as the CAD program installs itself: the
// identifier (e.g. "BricscadApp.AcadApplication") and its class under
// HKEY_CLASSES_ROOT, and a type library, built here at run time, that declares the
// two dual interfaces (application and text) so that QueryInterface for them works
// across processes.

#include "fakecadids.h"

#include <windows.h>

#include <string>

namespace fakecad {

// Both return S_OK or the first failure.
HRESULT RegisterServer(const Identity& identity, const std::wstring& executable);
HRESULT UnregisterServer(const Identity& identity);

}  // namespace fakecad
