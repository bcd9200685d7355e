#include "savefile.h"

#include "dxferror.h"
#include "regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace cad {

namespace {

const QString kNotSaved = QStringLiteral("保存できませんでした");

#ifdef Q_OS_UNIX
// A write past the process's file size limit raises SIGXFSZ, which ends the process;
// ignored, the write fails with EFBIG and the save reports it.
class FileSizeSignalIgnored {
public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore { };
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &previous_);
    }
    ~FileSizeSignalIgnored() { sigaction(SIGXFSZ, &previous_, nullptr); }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction previous_ { };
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

// Makes `link` a second name of the file `from` where the file system allows it: the
// replaced drawing then lives on as the backup without a byte being copied. The link is
// renamed over the old backup only once the new drawing is in place, so that the backup
// and the drawing are never one file.
bool linkBackup(const QString& from, const QString& link)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(link);
    ::unlink(name.constData());
    return ::link(QFile::encodeName(from).constData(), name.constData()) == 0;
#else
    Q_UNUSED(from);
    Q_UNUSED(link);
    return false;
#endif
}

// Puts `from` in the place of `to` in one step, replacing the file there.
bool replaceFile(const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    return ::MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16()),
                         reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16()),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

// Why replaceFile failed (Windows' error codes are no errno values).
QString replaceFailure()
{
#ifdef Q_OS_WIN
    return fileFailure(kNotSaved, 0, qt_error_string(int(::GetLastError())));
#else
    return fileFailure(kNotSaved, errno);
#endif
}

// What a save killed before its end leaves beside the drawing: the finished new file
// under its staging name and the temporary files Qt wrote it through, and the backup's
// new name. All carry names only Pelko gives.
void removeLeftovers(const QString& staging, const QString& backupLink)
{
    const QFileInfo info(staging);
    const QRegularExpression temporary(QRegularExpression::anchoredPattern(QRegularExpression::escape(info.fileName())
                                                                           + QStringLiteral("(\\.[A-Za-z0-9]{6})?")));
    for (const QFileInfo& found :
         info.dir().entryInfoList({info.fileName() + u'*'}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (temporary.match(found.fileName()).hasMatch() && !found.isSymLink())
            QFile::remove(found.filePath());
    }
    QFile::remove(backupLink);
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

DiskState saveWithBackup(const QString& path, const std::function<bool(QIODevice&)>& write,
                         const std::optional<DiskState>& expected)
{
    requireRegularOrMissing(path);
#ifdef Q_OS_UNIX
    const FileSizeSignalIgnored fileSizeSignalIgnored;
#endif
    // A symbolic link stays: the file it points to is replaced.
    const QFileInfo info(path);
    const QString target = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
    const QString staging = target + QStringLiteral(".pelko-new");
    const QString backup = backupPath(path);
    const QString backupLink = backup + QStringLiteral(".pelko-link");
    removeLeftovers(staging, backupLink);
    // A drawing its owner made read-only is not replaced, though its folder would allow it.
    if (info.exists() && !info.isWritable())
        throw DxfError(path, 0,
                       fileFailure(QStringLiteral("書き込みが許可されていないため保存できませんでした"), 0,
                                   qt_error_string(EACCES)));

    // The new file is written completely under a name of its own; QSaveFile checks its
    // writes and replaces nothing but that name.
    QSaveFile out(staging);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly))
        throw DxfError(path, 0, fileFailure(kNotSaved, errno, out.errorString()));
    keepOwnerAndMode(out, target);
    // QSaveFile's commit would not notice a flush that fails: every step is checked here.
    if (!write(out) || !flushedToDisk(out)) {
        const int error = errno;
        const QString reason = out.errorString();
        out.cancelWriting();
        throw DxfError(path, 0, fileFailure(kNotSaved, error, reason));
    }
    errno = 0;
    if (!out.commit())
        throw DxfError(path, 0, fileFailure(kNotSaved, errno, out.errorString()));
    const auto fail = [&](const QString& message) {
        QFile::remove(staging);
        QFile::remove(backupLink);
        throw DxfError(path, 0, message);
    };
    const std::optional<DiskState> saved = diskStateOf(staging);
    if (!saved)
        fail(QStringLiteral("書いたファイルを読み返せないため保存できませんでした。ファイルは元のままです。"));

    // The last moment before the drawing is replaced: it must still be what was read.
    if (expected && changedSince(target, *expected)) {
        QFile::remove(staging);
        throw ChangedOnDiskError(path);
    }
    // A drawing named like its own backup ("plan.bak") gets none.
    const bool keepsBackup = QFileInfo::exists(target) && QFileInfo(backup) != QFileInfo(target);
    const QFileInfo oldBackup(backup);
    // A folder in the backup's place could not be replaced once the drawing is.
    const bool backupFits = !oldBackup.exists() || oldBackup.isFile();
    const bool linked = keepsBackup && backupFits && linkBackup(target, backupLink);
    if (keepsBackup && !linked && (!backupFits || !copyAtomically(target, backup)))
        fail(QStringLiteral(
                 "元のファイルをバックアップ %1 として残せないため保存できませんでした。ファイルは元のままです。")
                 .arg(backup));
    if (!replaceFile(staging, target))
        fail(replaceFailure());
    if (linked && !replaceFile(backupLink, backup)) {
        QFile::remove(backupLink);
        throw DxfError(
            path, 0,
            QStringLiteral("保存しましたが、元のファイルをバックアップ %1 として残せませんでした。").arg(backup));
    }
    return *saved;
}

}  // namespace cad
