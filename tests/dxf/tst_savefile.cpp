// Saving: atomic replacement, the previous file kept as NAME.bak, its mode and owner
// kept, nothing changed when anything fails: a full disk (the kernel's write refused from
// a chosen byte on, by this program's own write() in front of the C library's), no free
// file entries (open() refused the same way), a file size limit, an output that is no
// regular file, a file changed since it was read; what an interrupted save left goes.

#include "common/testfiles.h"
#include "dxf/diskstate.h"
#include "dxf/dxferror.h"
#include "dxf/savefile.h"

#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstdarg>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>

namespace {

// No file can be made in `g_noEntriesFolder` (unnamed ones included): its file system
// has no free inodes.
QByteArray g_noEntriesFolder;

int openOrRefuse(const char* path, int flags, mode_t mode)
{
    if (!g_noEntriesFolder.isEmpty() && (flags & (O_CREAT | __O_TMPFILE))
        && QByteArrayView(path).startsWith(g_noEntriesFolder)) {
        errno = ENOSPC;
        return -1;
    }
    return int(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
}

mode_t modeOf(int flags, va_list arguments)
{
    return (flags & (O_CREAT | __O_TMPFILE)) ? mode_t(va_arg(arguments, int)) : 0;
}

// Writes to files in `g_fullFolder` find the disk full once `g_spaceLeft` bytes are used,
// as the kernel says it: a write that does not fit is cut short, the next one fails.
QByteArray g_fullFolder;
qint64 g_spaceLeft = 0;

bool writesToFullFolder(int fd)
{
    if (g_fullFolder.isEmpty() || fd <= 2)
        return false;
    char target[4096];
    const ssize_t length = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), target,
                                      sizeof target);
    return length > 0 && QByteArrayView(target, length).startsWith(g_fullFolder);
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size)
{
    if (writesToFullFolder(fd)) {
        if (g_spaceLeft == 0) {
            errno = ENOSPC;
            return -1;
        }
        size = std::min<size_t>(size, size_t(g_spaceLeft));
        g_spaceLeft -= qint64(size);
    }
    return ::syscall(SYS_write, fd, data, size);
}

extern "C" int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openOrRefuse(path, flags, mode);
}

extern "C" int open64(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openOrRefuse(path, flags, mode);
}
#endif

using namespace cad;

namespace {

std::function<bool(QIODevice&)> writing(const QByteArray& content)
{
    return [content](QIODevice& out) { return out.write(content) == content.size(); };
}

// As a drawing is written: runs of records, most of them shorter than Qt's write buffer.
std::function<bool(QIODevice&)> writingInPieces(const QByteArray& content)
{
    return [content](QIODevice& out) {
        for (qsizetype at = 0; at < content.size(); at += 5000) {
            const QByteArray piece = content.mid(at, 5000);
            if (out.write(piece) != piece.size())
                return false;
        }
        return true;
    };
}

// Saves and expects the error; the drawing and its backup are then as they were, and no
// temporary file is left.
void expectFailure(const QTemporaryDir& dir, const std::function<bool(QIODevice&)>& write, const QString& message)
{
    const QString path = dir.filePath(QStringLiteral("plan.dxf"));
    try {
        saveWithBackup(path, write);
        QFAIL("no error");
    } catch (const DxfError& error) {
        QCOMPARE(error.message(), path + QStringLiteral(": ") + message);
    }
    QCOMPARE(contentOf(path), QByteArray("original"));
    QCOMPARE(contentOf(dir.filePath(QStringLiteral("plan.bak"))), QByteArray("old backup"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), (QStringList{"plan.bak", "plan.dxf"}));
}

}  // namespace

class TestSaveFile : public QObject {
    Q_OBJECT

private slots:
    void namesTheBackup_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("backup");
        QTest::newRow("drawing") << "/d/plan.dxf"
                                 << "/d/plan.bak";
        QTest::newRow("two dots") << "/d/plan.v2.dxf"
                                  << "/d/plan.v2.bak";
        QTest::newRow("no suffix") << "/d/plan"
                                   << "/d/plan.bak";
        QTest::newRow("hidden") << "/d/.plan"
                                << "/d/.plan.bak";
    }
    void namesTheBackup()
    {
        QFETCH(QString, path);
        QTEST(backupPath(path), "backup");
    }

    void savesAndKeepsThePreviousFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.dxf"));
        saveWithBackup(path, writing("first"));
        QCOMPARE(contentOf(path), QByteArray("first"));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("plan.bak"))));
        saveWithBackup(path, writing("second"));
        saveWithBackup(path, writing("third"));
        QCOMPARE(contentOf(path), QByteArray("third"));
        QCOMPARE(contentOf(dir.filePath(QStringLiteral("plan.bak"))), QByteArray("second"));
    }

    void keepsTheContentBehindASymbolicLink()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("real.dxf"));
        const QString path = dir.filePath(QStringLiteral("plan.dxf"));
        writeFile(target, "before");
        QVERIFY(QFile::link(target, path));
        saveWithBackup(path, writing("after"));
        QCOMPARE(contentOf(path), QByteArray("after"));
        QCOMPARE(contentOf(dir.filePath(QStringLiteral("plan.bak"))), QByteArray("before"));
    }

    void changesNothingOnAFullDisk_data()
    {
        QTest::addColumn<qint64>("spaceLeft");
        QTest::addColumn<int>("size");
        QTest::newRow("full from the start") << qint64(0) << 23726;
        QTest::newRow("full in the middle") << qint64(12000) << 23726;
        // The last bytes wait in Qt's buffer until the file is closed.
        QTest::newRow("full in the last write") << qint64(20000) << 23726;
        QTest::newRow("one byte short") << qint64(23725) << 23726;
        QTest::newRow("one byte short of a large file") << qint64(999999) << 1000000;
    }
    void changesNothingOnAFullDisk()
    {
#ifdef Q_OS_LINUX
        QFETCH(qint64, spaceLeft);
        QFETCH(int, size);
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("plan.dxf")), "original");
        writeFile(dir.filePath(QStringLiteral("plan.bak")), "old backup");
        g_fullFolder = QFile::encodeName(QFileInfo(dir.path()).canonicalFilePath()) + '/';
        g_spaceLeft = spaceLeft;
        expectFailure(
            dir, writingInPieces(QByteArray(size, 'x')),
            QStringLiteral(
                "ディスクに空きがないため保存できませんでした。ファイルは元のままです。（No space left on device）"));
        g_fullFolder.clear();
#else
        QSKIP("writes are refused through the C library of Linux");
#endif
    }

    void changesNothingWhenTheFileGrowsTooLarge()
    {
#ifdef Q_OS_LINUX
        // The process's file size limit: the kernel refuses the write past it with EFBIG
        // (after SIGXFSZ, which the save must not die of).
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("plan.dxf")), "original");
        writeFile(dir.filePath(QStringLiteral("plan.bak")), "old backup");
        rlimit previous{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &previous), 0);
        rlimit limit = previous;
        limit.rlim_cur = 20000;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        expectFailure(
            dir, writingInPieces(QByteArray(23726, 'x')),
            QStringLiteral("ファイルが大きすぎるため保存できませんでした。ファイルは元のままです。（File too large）"));
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &previous), 0);
#else
        QSKIP("no file size limit here");
#endif
    }

    void changesNothingWithoutFreeFileEntries()
    {
#ifdef Q_OS_LINUX
        // Space for bytes but none for another file: the new file cannot even be made.
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("plan.dxf")), "original");
        writeFile(dir.filePath(QStringLiteral("plan.bak")), "old backup");
        g_noEntriesFolder = QFile::encodeName(QFileInfo(dir.path()).canonicalFilePath());
        expectFailure(
            dir, writing("new content"),
            QStringLiteral(
                "ディスクに空きがないため保存できませんでした。ファイルは元のままです。（No space left on device）"));
        g_noEntriesFolder.clear();
#else
        QSKIP("open() is refused through the C library of Linux");
#endif
    }

    void refusesAReadOnlyFileInJapanese()
    {
#ifdef Q_OS_UNIX
        if (::geteuid() == 0)
            QSKIP("root may write any file");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.dxf"));
        writeFile(path, "original");
        writeFile(dir.filePath(QStringLiteral("plan.bak")), "old backup");
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
        expectFailure(dir, writing("new content"),
                      QStringLiteral("書き込みが許可されていないため保存できませんでした。"
                                     "ファイルは元のままです。（Permission denied）"));
#else
        QSKIP("Unix modes");
#endif
    }

    void refusesAFileChangedSinceItWasRead_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("refused");
        QTest::newRow("unchanged") << "none" << false;
        QTest::newRow("other bytes, same size and time") << "bytes" << true;
        QTest::newRow("longer") << "longer" << true;
        QTest::newRow("touched") << "time" << true;
        QTest::newRow("removed: nothing to lose") << "removed" << false;
    }
    void refusesAFileChangedSinceItWasRead()
    {
        QFETCH(QString, change);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.dxf"));
        writeFile(path, "original");
        writeFile(dir.filePath(QStringLiteral("plan.bak")), "old backup");
        const std::optional<DiskState> read = diskStateOf(path);
        QVERIFY(read);
        QByteArray now = "original";
        if (change != QLatin1String("none")) {
            now = change == QLatin1String("bytes")  ? "ORIGINAL"
                : change == QLatin1String("longer") ? "original+"
                                                    : "original";
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.write(now) == now.size() && file.flush());
            const QDateTime time = change == QLatin1String("time") ? read->modified.addSecs(-60) : read->modified;
            QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
        }
        if (change == QLatin1String("removed")) {
            QVERIFY(QFile::remove(path));
            now = "<missing>";
        }
        try {
            const DiskState saved = saveWithBackup(path, writing("new content"), read);
            QVERIFY(!refused);
            QCOMPARE(saved, diskStateOf(path).value());
            QCOMPARE(contentOf(path), QByteArray("new content"));
            QCOMPARE(contentOf(dir.filePath(QStringLiteral("plan.bak"))),
                     QByteArray(change == QLatin1String("removed") ? "old backup" : "original"));
        } catch (const ChangedOnDiskError& error) {
            QVERIFY(refused);
            QCOMPARE(error.message(),
                     path + QStringLiteral(": 図面は他のプログラムで変更されています。ファイルは元のままです。"));
            QCOMPARE(contentOf(path), now);
            QCOMPARE(contentOf(dir.filePath(QStringLiteral("plan.bak"))), QByteArray("old backup"));
        }
        QStringList left = QDir(dir.path()).entryList(QDir::Files);
        left.removeOne(QStringLiteral("plan.dxf"));
        QCOMPARE(left, QStringList{"plan.bak"});
    }

    void removesWhatAnInterruptedSaveLeft()
    {
        // A save killed before its end leaves the finished new file under its own name
        // (or Qt's temporary name of it) and the backup's new name; the user's own files
        // with names alike stay.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.dxf"));
        writeFile(path, "original");
        const QStringList leftovers{"plan.dxf.pelko-new", "plan.dxf.pelko-new.AbCdEf", "plan.bak.pelko-link"};
        const QStringList users{"plan.dxf.backup", "plan.dxf.pelko-new.old", "plan.dxf.AbCdEf", "other.dxf.pelko-new"};
        for (const QString& name : leftovers + users)
            writeFile(dir.filePath(name), "left");
        saveWithBackup(path, writing("new content"));
        QCOMPARE(contentOf(path), QByteArray("new content"));
        QStringList expected = users + QStringList{"plan.bak", "plan.dxf"};
        expected.sort();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected);
    }

    void keepsModeAndOwner_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("otherOwner");
        QTest::newRow("read-only") << 0444 << false;
        QTest::newRow("private") << 0600 << false;
        QTest::newRow("group writable") << 0664 << false;
        QTest::newRow("another user's") << 0640 << true;
    }
    void keepsModeAndOwner()
    {
#ifdef Q_OS_UNIX
        QFETCH(int, mode);
        QFETCH(bool, otherOwner);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.dxf"));
        writeFile(path, "before");
        const QByteArray name = QFile::encodeName(path);
        QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
        if (otherOwner && ::geteuid() != 0)
            QSKIP("only root may give a file to another user");
        if (otherOwner)
            QCOMPARE(::chown(name.constData(), 4321, 4322), 0);
        struct stat before;
        QCOMPARE(::stat(name.constData(), &before), 0);
        saveWithBackup(path, writing("after"));
        QCOMPARE(contentOf(path), QByteArray("after"));
        struct stat after;
        QCOMPARE(::stat(name.constData(), &after), 0);
        QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
#else
        QSKIP("Unix modes and owners");
#endif
    }

    void refusesAnOutputThatIsNoRegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
        QTest::newRow("link to a FIFO") << "link";
    }
    void refusesAnOutputThatIsNoRegularFile()
    {
#ifdef Q_OS_UNIX
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
        QString path = fifo;
        if (kind == QLatin1String("folder")) {
            path = dir.filePath(QStringLiteral("folder.dxf"));
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.dxf")));
        } else if (kind == QLatin1String("link")) {
            path = dir.filePath(QStringLiteral("link.dxf"));
            QVERIFY(QFile::link(fifo, path));
        }
        try {
            saveWithBackup(path, writing("content"));
            QFAIL("no error");
        } catch (const DxfError& error) {
            QCOMPARE(error.message(),
                     path + QStringLiteral(": 通常のファイルではありません（FIFO、デバイス、フォルダーなど）。"));
        }
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("pipe.bak"))));
#else
        QSKIP("no FIFOs here");
#endif
    }

    void changesNothingWhenItFails_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("writing fails halfway") << "write";
        QTest::newRow("backup cannot be made") << "backup";
        QTest::newRow("folder missing") << "folder";
    }
    void changesNothingWhenItFails()
    {
        QFETCH(QString, failure);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("plan.dxf"));
        writeFile(path, "original");
        writeFile(dir.filePath(QStringLiteral("plan.bak")), "old backup");
        auto write = writing("new content");
        if (failure == QLatin1String("write")) {
            write = [](QIODevice& out) {
                out.write("half");
                return false;
            };
        } else if (failure == QLatin1String("backup")) {
            QFile::remove(dir.filePath(QStringLiteral("plan.bak")));
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("plan.bak")));
        } else {
            path = dir.filePath(QStringLiteral("missing/plan.dxf"));
        }
        try {
            saveWithBackup(path, write);
            QFAIL("no error");
        } catch (const DxfError& error) {
            QVERIFY2(error.message().startsWith(path + QStringLiteral(": ")), qPrintable(error.message()));
        }
        QCOMPARE(contentOf(dir.filePath(QStringLiteral("plan.dxf"))), QByteArray("original"));
        if (failure == QLatin1String("write"))
            QCOMPARE(contentOf(dir.filePath(QStringLiteral("plan.bak"))), QByteArray("old backup"));
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        QVERIFY2(left.size() == 2, qPrintable(left.join(u' ')));  // no temporary file stays behind
    }
};

QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
