#pragma once
// Only one copy of Pelko runs at a time: the first copy holds a lock named after
// its main window's class (in the user's runtime folder; on Windows a named kernel
// object of the session); a later start finds it taken and ends.

#include <QLockFile>
#include <QString>

#include <memory>

class SingleCopyLock {
public:
    explicit SingleCopyLock(const QString& windowClass);

    // True when this process now holds the lock (no other copy runs).
    bool tryAcquire();

#ifdef Q_OS_WIN
    ~SingleCopyLock();
    SingleCopyLock(const SingleCopyLock&) = delete;
    SingleCopyLock& operator=(const SingleCopyLock&) = delete;

private:
    QString name_;
    void* mutex_ = nullptr;
#else
    // The per-user runtime folder ($XDG_RUNTIME_DIR, else a private folder in the temp folder).
    static QString runtimeFolder();

private:
    QLockFile lock_;
#endif
};
