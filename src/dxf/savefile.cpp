#include "savefile.h"

#include "dxferror.h"
#include "regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace cad {

namespace {

#ifdef Q_OS_UNIX
// A write past the process's file size limit raises SIGXFSZ, which ends the process;
// ignored, the write fails with EFBIG and the save reports it.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &previous_);
    }
    ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &previous_, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction previous_ {};
};
#endif

// What the new file has on disk before it replaces the old one; errno tells why not.
bool flushedToDisk(QSaveFile& out)
{
    if (!out.flush())
        return false;
#ifdef Q_OS_UNIX
    // Some file systems find a full disk only here; one that cannot sync says so.
    if (::fsync(out.handle()) != 0 && errno != EINVAL && errno != ENOTSUP)
        return false;
#endif
    return true;
}

QString writeFailure(int error, const QString& reason)
{
    if (error == ENOSPC
#ifdef EDQUOT
        || error == EDQUOT
#endif
    )
        return QStringLiteral("ディスクに空きがないため保存できませんでした。ファイルは元のままです。");
    if (error == EFBIG)
        return QStringLiteral("ファイルが大きすぎるため保存できませんでした。ファイルは元のままです。");
    return QStringLiteral("ファイルに書き込めません（%1）。ファイルは元のままです。").arg(reason);
}

// The new file takes the owner and mode of the one it replaces (found through symbolic
// links). An owner the process may not give is left; a set-user or set-group bit then
// goes too, so that no one gains rights through the save.
void keepOwnerAndMode([[maybe_unused]] QSaveFile& out, [[maybe_unused]] const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat old;
    if (::stat(QFile::encodeName(path).constData(), &old) != 0)
        return;
    const int fd = out.handle();
    mode_t mode = old.st_mode & 07777;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
        if (::fchown(fd, uid_t(-1), old.st_gid) != 0)
            mode &= ~mode_t(S_ISGID);
        mode &= ~mode_t(S_ISUID);
    }
    ::fchmod(fd, mode);
#endif
}

// Makes `to` a second name of the file `from` where the file system allows it: the
// replaced drawing then lives on as the backup without a byte being copied. The link is
// made under a name of its own and renamed over the old backup, which stays when the
// link cannot be made.
bool linkBackup(const QString& from, const QString& to)
{
#ifdef Q_OS_UNIX
    const QByteArray target = QFile::encodeName(to);
    const QByteArray link = target + ".pelko-link";
    ::unlink(link.constData());
    if (::link(QFile::encodeName(from).constData(), link.constData()) != 0)
        return false;
    if (::rename(link.constData(), target.constData()) != 0) {
        ::unlink(link.constData());
        return false;
    }
    return true;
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
    return target.flush() && target.commit();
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
    requireRegularOrMissing(path);
#ifdef Q_OS_UNIX
    const FileSizeSignalIgnored fileSizeSignalIgnored;
#endif
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throw DxfError(path, 0, QStringLiteral("ファイルに書き込めません（%1）。").arg(out.errorString()));
    // QSaveFile's commit would not notice a flush that fails: every step is checked here.
    if (!write(out) || !flushedToDisk(out)) {
        const int error = errno;
        const QString reason = out.errorString();
        out.cancelWriting();
        throw DxfError(path, 0, writeFailure(error, reason));
    }
    keepOwnerAndMode(out, path);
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
