#include "singlecopy.h"

#include <windows.h>

SingleCopy::SingleCopy(const QString& windowClass, QObject* parent) : QObject(parent), name_(windowClass) {}

SingleCopy::~SingleCopy()
{
    if (mutex_)
        CloseHandle(mutex_);
}

bool SingleCopy::tryAcquire()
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

bool SingleCopy::listen()
{
    return false;  // no channel for handed drawings on Windows yet
}

SingleCopy::HandOff SingleCopy::handOver(const QString&, std::chrono::milliseconds)
{
    return HandOff::Unanswered;
}
