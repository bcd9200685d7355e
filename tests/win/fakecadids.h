#pragma once
// Identifiers of the fake CAD automation server: the class its application object
// is registered under (reached through "BricscadApp.AcadApplication"), the class of
// its control object (what tests use to build its drawing and read it back) and
// its type library.

#include <guiddef.h>

namespace fakecad {

inline constexpr wchar_t kProgId[] = L"BricscadApp.AcadApplication";
// {6D1F3A52-8C1E-4B8A-9E2F-5A7C3B1D0E41}
inline constexpr CLSID kApplicationClass = {0x6D1F3A52, 0x8C1E, 0x4B8A, {0x9E, 0x2F, 0x5A, 0x7C, 0x3B, 0x1D, 0x0E, 0x41}};
// {6D1F3A52-8C1E-4B8A-9E2F-5A7C3B1D0E42}
inline constexpr CLSID kControlClass = {0x6D1F3A52, 0x8C1E, 0x4B8A, {0x9E, 0x2F, 0x5A, 0x7C, 0x3B, 0x1D, 0x0E, 0x42}};
// {6D1F3A52-8C1E-4B8A-9E2F-5A7C3B1D0E43}
inline constexpr GUID kTypeLibrary = {0x6D1F3A52, 0x8C1E, 0x4B8A, {0x9E, 0x2F, 0x5A, 0x7C, 0x3B, 0x1D, 0x0E, 0x43}};

}  // namespace fakecad
