#include "drawinglock.h"

#include "dxferror.h"

#include <QFileInfo>

namespace cad {

QString DrawingLock::lockPath(const QString& path)
{
    const QFileInfo info(path);
    const QString real = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    return real + QStringLiteral(".lock");
}

DrawingLock::DrawingLock(const QString& path, std::chrono::milliseconds wait) : lock_(lockPath(path))
{
    // A save of a large drawing takes seconds: only an ended process makes a lock stale.
    lock_.setStaleLockTime(std::chrono::milliseconds(0));
    if (lock_.tryLock(wait) || lock_.error() != QLockFile::LockFailedError)
        return;
    // A lock file that cannot be made (a folder that does not allow it, a full disk) is
    // gone without: the drawing cannot be replaced there either, and its save says why.
    throw DxfError(path, 0, QStringLiteral("図面は他の Pelko（pelko-texts apply か図面ウィンドウの保存）が使っています。"
                                           "ファイルは元のままです。終わってからもう一度実行してください。"));
}

}  // namespace cad
