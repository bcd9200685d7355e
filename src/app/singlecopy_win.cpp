#include "singlecopy.h"

#include <windows.h>

SingleCopyLock::SingleCopyLock(const QString& windowClass) : name_(windowClass) {}

SingleCopyLock::~SingleCopyLock()
{
    if (mutex_)
        CloseHandle(mutex_);
}

bool SingleCopyLock::tryAcquire()
{
    // The object lives as long as a copy holds a handle to it: a copy that dies
    // leaves nothing behind that would keep the next start out.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, reinterpret_cast<const wchar_t*>(name_.utf16()));
    if (!mutex)
        return false;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    mutex_ = mutex;
    return true;
}
