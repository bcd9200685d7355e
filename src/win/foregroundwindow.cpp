/*
 * Raises a window of any process and waits without freezing this thread's windows. Raising may
 * need the input of two threads joined for a moment, which a scoped object undoes on every way
 * out. Waiting runs a small message loop that leaves keyboard and mouse messages in the queue.
 */
#include "foregroundwindow.h"

#include <windows.h>

namespace win {

namespace {

// One thread's input attached to another's for the life of the object.
class ThreadInputAttachment {
public:
    ThreadInputAttachment(DWORD thread, DWORD to)
        : thread_(thread), to_(to), attached_(thread && to && thread != to && AttachThreadInput(thread, to, TRUE))
    {
    }
    ThreadInputAttachment(const ThreadInputAttachment&) = delete;
    ThreadInputAttachment& operator=(const ThreadInputAttachment&) = delete;
    ~ThreadInputAttachment()
    {
        if (attached_)
            AttachThreadInput(thread_, to_, FALSE);
    }

private:
    DWORD thread_;
    DWORD to_;
    bool attached_;
};

}  // namespace

void Win32PlatformWindows::ForceForeground(host::WindowId window)
{
    const auto hwnd = reinterpret_cast<HWND>(window);
    if (!IsWindow(hwnd))
        return;
    SetForegroundWindow(hwnd);
    const DWORD windowThread = GetWindowThreadProcessId(hwnd, nullptr);
    // Read after SetForegroundWindow: if that worked, both threads are the same and nothing is
    // attached.
    const HWND foreground = GetForegroundWindow();
    const DWORD foregroundThread = foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0;
    const ThreadInputAttachment attachment(windowThread, foregroundThread);
    BringWindowToTop(hwnd);
}

void Win32PlatformWindows::Wait(int32_t milliseconds)
{
    // PM_QS_POSTMESSAGE covers timers and hot keys as well, so WM_TIMER needs no flag of its own.
    constexpr UINT kNoInput = PM_QS_PAINT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE;
    const ULONGLONG end = GetTickCount64() + ULONGLONG(milliseconds < 0 ? 0 : milliseconds);
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(end - now),
                                  QS_PAINT | QS_POSTMESSAGE | QS_SENDMESSAGE | QS_TIMER);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | kNoInput)) {
            if (message.message == WM_QUIT) {  // the event loop's to see
                // PeekMessageW has removed the message, so it is posted again with its exit code,
                // and the wait ends early.
                PostQuitMessage(int(message.wParam));
                return;
            }
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

}  // namespace win
