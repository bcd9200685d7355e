#include "savefile.h"

#include "dxferror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace cad {

namespace {

// Makes `to` a second name of the file `from` where the file system allows it: the
// replaced drawing then lives on as the backup without a byte being copied.
bool linkBackup(const QString& from, const QString& to)
{
#ifdef Q_OS_UNIX
    QFile::remove(to);
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
    return false;
#endif
}

// Copies `from` to `to` atomically, a block at a time.
bool copyAtomically(const QString& from, const QString& to)
{
    QFile source(from);
    QSaveFile target(to);
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 read = source.read(block.data(), block.size());
        if (read < 0)
            return false;
        if (read == 0)
            break;
        if (target.write(block.constData(), read) != read)
            return false;
    }
    return target.commit();
}

}  // namespace

QString backupPath(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return info.dir().filePath((dot > 0 ? name.left(dot) : name) + QStringLiteral(".bak"));
}

void saveWithBackup(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throw DxfError(path, 0, QStringLiteral("ファイルに書き込めません（%1）。").arg(out.errorString()));
    if (!write(out) || out.error() != QFileDevice::NoError) {
        const QString reason = out.errorString();
        out.cancelWriting();
        throw DxfError(path, 0, QStringLiteral("ファイルに書き込めません（%1）。").arg(reason));
    }
    const QString backup = backupPath(path);
    // Linked by its real name: a link to a symbolic link would show the new content.
    if (QFileInfo::exists(path) && QFileInfo(backup) != QFileInfo(path) &&
        !linkBackup(QFileInfo(path).canonicalFilePath(), backup) &&
        !copyAtomically(path, backup)) {
        out.cancelWriting();
        throw DxfError(path, 0, QStringLiteral("元のファイルをバックアップ %1 として残せません。").arg(backup));
    }
    if (!out.commit())
        throw DxfError(path, 0, QStringLiteral("ファイルに書き込めません（%1）。").arg(out.errorString()));
}

}  // namespace cad
