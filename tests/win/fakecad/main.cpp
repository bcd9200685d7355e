// The fake CAD automation server of the Windows tests.
//   fakecad /regserver     registers "BricscadApp.AcadApplication" and the type library
//   fakecad /unregserver   removes them again
//   fakecad                runs: its main window, the application object in the running
//                          object table, and the control object for tests, until a
//                          test calls the control's Quit
// With /other after these (or alone), the same for another AutoCAD-compatible program:
// its own identifier, class and interface IDs (fakecadids.h).
#include "busyprogram.h"
#include "cadobjects.h"
#include "fakecadids.h"
#include "registration.h"

#include <objbase.h>
#include <oleauto.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring ExecutablePath()
{
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    return path;
}

HWND CreateMainWindow()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"FakeCadMainWindow";
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"FakeCAD", WS_OVERLAPPEDWINDOW, 560, 60, 480, 360,
                                  nullptr, nullptr, windowClass.hInstance, nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    return window;
}

int Serve(const fakecad::Identity& identity)
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 3;
    int status = 0;
    {
        fakecad::FakeCad cad(identity, CreateMainWindow());
        IDispatch* application = cad.newApplication();
        IDispatch* control = cad.newControl([] { PostQuitMessage(0); });
        const fakecad::BusyProgram busy(cad, control);
        DWORD applicationCookie = 0;
        DWORD controlCookie = 0;
        HRESULT hr = RegisterActiveObject(application, identity.applicationClass, ACTIVEOBJECT_STRONG,
                                          &applicationCookie);
        if (SUCCEEDED(hr))
            hr = RegisterActiveObject(control, fakecad::kControlClass, ACTIVEOBJECT_STRONG, &controlCookie);
        if (FAILED(hr)) {
            std::fprintf(stderr, "fakecad: RegisterActiveObject failed: 0x%08lX\n", static_cast<unsigned long>(hr));
            status = 4;
        } else {
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        RevokeActiveObject(controlCookie, nullptr);
        RevokeActiveObject(applicationCookie, nullptr);
        // Clients still holding objects get RPC errors rather than a hang.
        CoDisconnectObject(application, 0);
        CoDisconnectObject(control, 0);
        application->Release();
        control->Release();
        DestroyWindow(cad.window());
    }
    CoUninitialize();
    return status;
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    std::vector<std::wstring> arguments(argv + 1, argv + argc);
    const auto other = std::ranges::find(arguments, std::wstring(fakecad::kOtherProgram.option));
    const fakecad::Identity& identity = other != arguments.end() ? fakecad::kOtherProgram : fakecad::kCadProgram;
    if (other != arguments.end())
        arguments.erase(other);
    const std::wstring command = arguments.empty() ? L"" : arguments.front();
    if (arguments.size() > 1 || (!command.empty() && command != L"/regserver" && command != L"/unregserver")) {
        std::fprintf(stderr, "usage: fakecad [/regserver | /unregserver] [/other]\n");
        return 2;
    }
    if (command.empty())
        return Serve(identity);
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 3;
    const HRESULT hr = command == L"/regserver" ? fakecad::RegisterServer(identity, ExecutablePath())
                                                : fakecad::UnregisterServer(identity);
    CoUninitialize();
    if (FAILED(hr))
        std::fprintf(stderr, "fakecad %ls: 0x%08lX\n", command.c_str(), static_cast<unsigned long>(hr));
    return FAILED(hr) ? 1 : 0;
}
