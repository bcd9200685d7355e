#pragma once
// Only one copy of Pelko runs at a time: the first copy holds a lock named after
// its main window's class in the user's runtime folder; a later start finds it
// taken and ends.

#include <QLockFile>
#include <QString>

#include <memory>

class SingleCopyLock {
public:
    explicit SingleCopyLock(const QString& windowClass);

    // True when this process now holds the lock (no other copy runs).
    bool tryAcquire();

    // The per-user runtime folder ($XDG_RUNTIME_DIR, else a private folder in the temp folder).
    static QString runtimeFolder();

private:
    QLockFile lock_;
};
