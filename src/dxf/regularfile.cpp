#include "regularfile.h"

#include "dxferror.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace cad {

namespace {

[[noreturn]] void refuseNonRegular(const QString& path)
{
    throw DxfError(path, 0, QStringLiteral("通常のファイルではありません（FIFO、デバイス、フォルダーなど）。"));
}

[[noreturn]] void refuseUnopened(const QString& path, int error, const QString& reason = {})
{
    throw DxfError(path, 0, fileFailure(QStringLiteral("開けませんでした"), error, reason, false));
}

}  // namespace

void openRegularFile(QFile& file, const QString& path)
{
#ifdef Q_OS_UNIX
    // Opened without blocking and checked on the descriptor itself: a FIFO put in the
    // file's place after a look at its name would still be caught.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        refuseUnopened(path, errno);
    struct stat status;
    // Until `file` takes the descriptor over, every way out has to close it first, since both
    // refuse functions throw.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        refuseNonRegular(path);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // AutoCloseHandle makes `file` close the descriptor from here on; blocking mode is already
    // restored for its reads.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        refuseUnopened(path, 0, file.errorString());
    }
#else
    requireRegularOrMissing(path);
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        refuseUnopened(path, 0, file.errorString());
#endif
}

void requireRegularOrMissing(const QString& path)
{
    // A missing path passes, which lets saveWithBackup create a new drawing.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        refuseNonRegular(path);
}

}  // namespace cad
