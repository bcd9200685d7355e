#pragma once
// Window services of the host commands on Windows, for windows of any process:
// the CAD program's main window and Pelko's own.

#include "host/automation.h"

namespace win {

class Win32PlatformWindows final : public host::PlatformWindows {
public:
    // SetForegroundWindow, then BringWindowToTop; when the window's thread is not
    // that of the foreground window, its input is attached to that thread for the
    // raise and detached after.
    void ForceForeground(host::WindowId window) override;
    // Keeps windows painted and timers running; the user's input waits in the queue.
    void Wait(int32_t milliseconds) override;
};

}  // namespace win
