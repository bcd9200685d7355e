#include "drawinglock.h"

#include "dxferror.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

namespace cad {

QString DrawingLock::lockPath(const QString& path)
{
    const QFileInfo info(path);
    const QString real = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    return real + QStringLiteral(".lock");
}

namespace {

// A process killed between making the lock file and writing its id into it leaves an
// empty file, which QLockFile cannot tell stale (there is no process to ask about). Qt
// writes the id right after making the file: one empty for seconds is such a leftover.
void removeEmptyLeftover(const QString& lockPath)
{
    const QFileInfo lock(lockPath);
    if (lock.exists() && lock.size() == 0 && lock.lastModified().secsTo(QDateTime::currentDateTime()) >= 2)
        QFile::remove(lockPath);
}

}  // namespace

DrawingLock::DrawingLock(const QString& path, std::chrono::milliseconds wait) : lock_(lockPath(path))
{
    // A save of a large drawing takes seconds: only an ended process makes a lock stale.
    lock_.setStaleLockTime(std::chrono::milliseconds(0));
    const QDeadlineTimer deadline(wait);
    do {
        // A lock file that cannot be made (a folder that does not allow it, a full disk)
        // is gone without: the drawing cannot be replaced there either, and its save
        // says why.
        if (lock_.tryLock(std::chrono::milliseconds(100)) || lock_.error() != QLockFile::LockFailedError)
            return;
        removeEmptyLeftover(lockPath(path));
    } while (!deadline.hasExpired());
    throw DxfError(path, 0,
                   QStringLiteral("図面は他の Pelko（pelko-texts apply か図面ウィンドウの保存）が使っています。"
                                  "ファイルは元のままです。終わってからもう一度実行してください。"));
}

}  // namespace cad
