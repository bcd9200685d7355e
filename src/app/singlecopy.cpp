#include "singlecopy.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

SingleCopyLock::SingleCopyLock(const QString& windowClass)
    : lock_(runtimeFolder() + u'/' + windowClass + QStringLiteral(".lock"))
{
    // Only a lock whose owner has died is stale, however long the first copy runs.
    lock_.setStaleLockTime(0);
}

bool SingleCopyLock::tryAcquire()
{
    return lock_.tryLock(0);
}

QString SingleCopyLock::runtimeFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QDir(xdg).exists())
        return xdg;
    // Without a runtime folder: a private one under the temp folder, per user.
    const QString folder = QDir::tempPath() + QStringLiteral("/pelko-runtime-%1").arg(getuid());
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return folder;
}
