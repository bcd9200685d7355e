#include "singlecopy.h"

#include <windows.h>

namespace {

// Marks a WM_COPYDATA message as a drawing handed over by a later start.
constexpr ULONG_PTR kHandedDrawing = 0x504C4B44;
// A handed-over path is short; anything longer is no path of ours.
constexpr DWORD kMaxMessage = 64 * 1024;

const wchar_t* wide(const QString& text)
{
    return reinterpret_cast<const wchar_t*>(text.utf16());
}

LRESULT CALLBACK receive(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_COPYDATA)
        return DefWindowProcW(window, message, wParam, lParam);
    auto* singleCopy = reinterpret_cast<SingleCopy*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!singleCopy || data->dwData != kHandedDrawing || data->cbData % 2 != 0 || data->cbData > kMaxMessage)
        return FALSE;
    const QString path = QString::fromUtf16(static_cast<const char16_t*>(data->lpData), data->cbData / 2);
    if (!SingleCopy::isHandedDrawing(path))
        return FALSE;
    // The sender waits for this answer: the drawing opens once it has it.
    QMetaObject::invokeMethod(
        singleCopy, [singleCopy, path] { emit singleCopy->drawingHandedOver(path); }, Qt::QueuedConnection);
    return TRUE;
}

}  // namespace

SingleCopy::SingleCopy(const QString& windowClass, QObject* parent) : QObject(parent), name_(windowClass)
{
}

SingleCopy::~SingleCopy()
{
    if (receiver_)
        DestroyWindow(static_cast<HWND>(receiver_));
    if (mutex_)
        CloseHandle(mutex_);
}

bool SingleCopy::tryAcquire()
{
    // The object lives as long as a copy holds a handle to it: a copy that dies
    // leaves nothing behind that would keep the next start out.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, wide(name_));
    if (!mutex)
        return false;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    mutex_ = mutex;
    return true;
}

bool SingleCopy::listen()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = receive;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = wide(name_);
    if (!RegisterClassW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    HWND window = CreateWindowExW(0, wide(name_), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, windowClass.hInstance,
                                  nullptr);
    if (!window)
        return false;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    receiver_ = window;
    return true;
}

std::optional<SingleCopy::HandOff> SingleCopy::deliver(const QString& drawing, std::chrono::steady_clock::time_point)
{
    const HWND first = FindWindowExW(HWND_MESSAGE, nullptr, wide(name_), nullptr);
    if (!first)
        return std::nullopt;
    DWORD firstProcess = 0;
    GetWindowThreadProcessId(first, &firstProcess);
    AllowSetForegroundWindow(firstProcess);  // it comes to the front with the drawing
    COPYDATASTRUCT data{kHandedDrawing, DWORD(drawing.size() * sizeof(char16_t)),
                        const_cast<void*>(static_cast<const void*>(drawing.utf16()))};
    DWORD_PTR taken = FALSE;
    if (!SendMessageTimeoutW(first, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 5000, &taken))
        return std::nullopt;
    return taken ? HandOff::Delivered : HandOff::Refused;
}
