/*
 * Plays both sides of SingleCopy against each other. The test process is the first copy, which
 * holds the lock and listens on a local socket; the later start is the real executable, a second
 * object, a thread or a bare socket. A path travels as a length-prefixed message, and an accepted
 * one comes out as the drawingHandedOver signal or as the open drawing of a PelkoProgram. The
 * first copy answers from this process's event loop, so a test has to keep that loop turning while
 * a caller waits for its answer.
 */
#include "app/pelkoprogram.h"
#include "app/singlecopy.h"
#include "common/recordingmessages.h"

#include <QApplication>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QtEndian>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

const QString windowClass = QStringLiteral("TPelkoMainForm");
// Masked with a file's permissions, this leaves nothing when only the owner has access.
const QFileDevice::Permissions othersMayAccess = QFileDevice::ReadGroup | QFileDevice::WriteGroup
    | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// A message of the channel: the path's length (4 bytes, big-endian), then the path.
QByteArray message(const QByteArray& path)
{
    // The size counts bytes, not characters: "/x/b.dxf" gives 00 00 00 08 and then its 8 bytes, 12
    // in all.
    char length[4];
    qToBigEndian<quint32>(quint32(path.size()), length);
    return QByteArray(length, 4) + path;
}

QString channel()
{
    // Worked out at each call, since the environment variables it depends on change between tests.
    return SingleCopy::runtimeFolder() + "/TPelkoMainForm.socket";
}

int openFiles()
{
    // Linux shows each open descriptor here as a link. Without QDir::System, links that lead to
    // sockets, pipes and devices would be missing from the count.
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size());
}

// This process's limit of open files, for one test.
class OpenFileLimit {
public:
    // Only the soft limit moves. The hard limit stays as it was, so an ordinary user can still put
    // the old value back. A request above the hard limit changes nothing and leaves isSet() false.
    explicit OpenFileLimit(rlim_t files)
    {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit changed = saved_;
        changed.rlim_cur = files;
        set_ = files <= saved_.rlim_max && setrlimit(RLIMIT_NOFILE, &changed) == 0;
    }
    // Runs even if nothing was changed; it then writes the same limits again.
    ~OpenFileLimit() { setrlimit(RLIMIT_NOFILE, &saved_); }
    bool isSet() const { return set_; }

private:
    rlimit saved_{};
    bool set_ = false;
};

}  // namespace

// Qt Test runs the private slots on one object, so both folders and the files in them outlive a
// single test. The helpers above the slots section are not run as tests.
class TestSingleCopy : public QObject {
    Q_OBJECT
private:
    QTemporaryDir runtime;  // this user's runtime folder for the test
    QTemporaryDir work;     // drawings and settings

    QString sampleCopy(const QString& name)
    {
        const QString path = work.filePath(name);
        // QFile::copy does not overwrite, so a copy left by an earlier test has to go first.
        QFile::remove(path);
        QFile::copy(QStringLiteral(PELKO_SOURCE_DIR "/samples/sample.dxf"), path);
        return path;
    }

    // Runs the real program as a later start in `folder` and checks it ended silently.
    // It sees the environment of this process.
    void startLater(const QStringList& arguments, const QString& folder = QString())
    {
        // A failed check in this helper returns from the helper only: the test counts as failed,
        // but its remaining lines still run.
        QProcess later;
        // Read at the moment of the call, so folders that a test has just set with qputenv reach
        // the child too.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        later.setProcessEnvironment(env);
        // The work folder is the default, so a bare "b.dxf" names the file made by
        // sampleCopy("b.dxf").
        later.setWorkingDirectory(folder.isEmpty() ? work.path() : folder);
        later.start(PELKO_EXE, arguments);
        // The first copy answers from this process's event loop.
        QTRY_COMPARE_WITH_TIMEOUT(later.state(), QProcess::NotRunning, 30000);
        // Comes before the exit code, which means something only after a normal exit.
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QCOMPARE(later.readAllStandardOutput(), QByteArray());
        QCOMPARE(later.readAllStandardError(), QByteArray());
    }

private Q_SLOTS:
    // Set anew before each test, because some tests point the variable elsewhere or remove it.
    void init() { qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit()); }
    // Also runs after a failed test, so redirected temp and cache folders do not leak into the
    // next one.
    void cleanup()
    {
        qunsetenv("TMPDIR");
        qunsetenv("XDG_CACHE_HOME");
    }

    void secondStartWithoutDrawingEndsSilently();
    void secondStartHandsItsDrawingOver();
    void handedDrawingWaitsForTheQuestion();
    void handedDrawingWaitsForARunToStop();
    void handOverWaitsForAFirstCopyStillStarting();
    void handOverTakesTheLockOfAnEndedCopy();
    void handOverGivesUpWhenNobodyAnswers();
    void onlyPathsOfRegularFilesAreTaken_data();
    void onlyPathsOfRegularFilesAreTaken();
    void laterStartIsToldOfARefusal();
    void callersThatSendNoWholeMessageAreHungUpOn_data();
    void callersThatSendNoWholeMessageAreHungUpOn();
    void floodOfIdleCallersKeepsNoDrawingOut();
    void listensAgainAfterTheOpenFileLimit();
    void channelIsThisUsersOnly();
    void runtimeFolderOpenToOthersIsNotUsed();
    void foreignTempFolderIsNotUsed_data();
    void foreignTempFolderIsNotUsed();
    void lockOfAnEndedCopyIsFree();
};

void TestSingleCopy::secondStartWithoutDrawingEndsSilently()
{
    SingleCopy first(windowClass);
    QVERIFY(first.tryAcquire());
    QVERIFY(first.listen());
    QSignalSpy handed(&first, &SingleCopy::drawingHandedOver);
    startLater({});
    // A signal that must not come cannot be waited for; this gives a late one time to arrive
    // before the count is checked.
    QTest::qWait(100);
    QCOMPARE(handed.count(), 0);
}

void TestSingleCopy::secondStartHandsItsDrawingOver()
{
    RecordingMessages messages;
    SingleCopy first(windowClass);
    QVERIFY(first.tryAcquire());
    PelkoProgram program(work.filePath("pelko.ini"));
    program.show(sampleCopy("a.dxf"));
    // The test makes no listen() call itself and relies on this one to bring the channel up.
    program.receiveDrawingsFrom(first);
    const QString b = sampleCopy("b.dxf");

    startLater({"b.dxf"});  // relative to the later start's own folder

    QTRY_COMPARE(program.drawingHost.document()->fileName(), b);
    // The drawing must also come to the front, since the user has just started the program again.
    QTRY_COMPARE(QApplication::activeWindow(), &program.drawingView);
    QVERIFY(program.mainForm.isVisible());
    QVERIFY(messages.errors.isEmpty());
}

void TestSingleCopy::handedDrawingWaitsForTheQuestion()
{
    RecordingMessages messages;
    SingleCopy first(windowClass);
    QVERIFY(first.tryAcquire());
    PelkoProgram program(work.filePath("pelko.ini"));
    program.show(sampleCopy("a.dxf"));
    program.receiveDrawingsFrom(first);
    const auto document = program.drawingHost.Connect()->ActiveDocument();
    // The handle has to belong to a text in sample.dxf, because the result is used without a
    // check.
    const auto text = document->HandleToObject(u"36")->AsText();
    text->SetTextString(u"changed");
    text->Update();
    // Precondition of the test: only a changed drawing gives a reason to ask.
    QVERIFY(program.drawingView.isDrawingModified());

    QStringList questions;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    // Captures by reference, so assigning to answer further down changes the reply to the next
    // question.
    program.drawingView.askToSave = [&](const QString& fileName) {
        questions.append(fileName);
        return answer;
    };
    const QString a = program.drawingHost.document()->fileName();
    const QString b = sampleCopy("b.dxf");
    // Delivered does not mean opened: the later start ends with code 0 although Cancel keeps its
    // drawing out.
    startLater({b});
    QTRY_COMPARE(questions, QStringList{"a.dxf"});
    QCOMPARE(program.drawingHost.document()->fileName(), a);  // Cancel keeps the changed drawing

    answer = QMessageBox::No;
    startLater({b});
    QTRY_COMPARE(program.drawingHost.document()->fileName(), b);
    // One question per hand-over: after Cancel the drawing still counts as changed, so the second
    // start asks again.
    QCOMPARE(questions.size(), 2);
}

void TestSingleCopy::handedDrawingWaitsForARunToStop()
{
    RecordingMessages messages;
    PelkoProgram program(work.filePath("pelko.ini"));
    program.show(sampleCopy("a.dxf"));
    const QString a = program.drawingHost.document()->fileName();
    const QString b = sampleCopy("b.dxf");
    // As while a write back pumps events.
    program.mainForm.textListBusy = true;
    program.mainForm.runFlag = true;
    // Called directly, without a SingleCopy, as only the waiting matters here.
    program.openHandedDrawing(b);
    // The request to stop takes effect at once, while the opening has to wait until textListBusy
    // is cleared.
    QVERIFY(!program.mainForm.runFlag);
    QTest::qWait(300);
    QCOMPARE(program.drawingHost.document()->fileName(), a);
    program.mainForm.textListBusy = false;  // the run has ended
    // Nothing calls the program again after the flag drops; the postponed opening has to come from
    // the event loop.
    QTRY_COMPARE(program.drawingHost.document()->fileName(), b);
}

void TestSingleCopy::handOverWaitsForAFirstCopyStillStarting()
{
    SingleCopy first(windowClass);
    QVERIFY(first.tryAcquire());
    // startLater() cannot be used, as it returns only after the program has ended, and listen()
    // must come while it is still running.
    QProcess later;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    later.setProcessEnvironment(env);
    later.start(PELKO_EXE, {sampleCopy("b.dxf")});
    QVERIFY(later.waitForStarted());
    QTest::qWait(500);  // the later start tries before anybody listens
    // Set up before listen(), so that the waiting start cannot deliver unnoticed.
    QSignalSpy handed(&first, &SingleCopy::drawingHandedOver);
    QVERIFY(first.listen());
    QTRY_COMPARE_WITH_TIMEOUT(later.state(), QProcess::NotRunning, 30000);
    QCOMPARE(later.exitCode(), 0);
    QTRY_COMPARE(handed.count(), 1);
    QCOMPARE(handed.first().first().toString(), work.filePath("b.dxf"));
}

void TestSingleCopy::handOverTakesTheLockOfAnEndedCopy()
{
    // Held by pointer so that the first copy can be ended in the middle of the test.
    auto first = std::make_unique<SingleCopy>(windowClass);
    QVERIFY(first->tryAcquire());
    SingleCopy later(windowClass);
    QVERIFY(!later.tryAcquire());
    // Starts with a value other than the expected one, so a thread that stored nothing would fail
    // the check.
    SingleCopy::HandOff result = SingleCopy::HandOff::Delivered;
    // handOver() blocks while it waits, hence a thread of its own. The result is read only after
    // join(), which makes the plain variable sufficient.
    std::thread waiting([&] { result = later.handOver(QStringLiteral("/x/b.dxf")); });
    QTest::qWait(300);
    first.reset();  // the first copy ends without ever listening
    waiting.join();
    QCOMPARE(result, SingleCopy::HandOff::FirstCopyEnded);
    SingleCopy third(windowClass);
    QVERIFY(!third.tryAcquire());  // the later start holds the lock now
}

void TestSingleCopy::handOverGivesUpWhenNobodyAnswers()
{
    SingleCopy first(windowClass);
    QVERIFY(first.tryAcquire());
    SingleCopy later(windowClass);
    // The lock is held but nobody listens, so the wait can only run out. The short limit replaces
    // the default one to keep the test quick.
    QCOMPARE(later.handOver(QStringLiteral("/x/b.dxf"), std::chrono::milliseconds(300)),
             SingleCopy::HandOff::Unanswered);
}

void TestSingleCopy::onlyPathsOfRegularFilesAreTaken_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("taken");
    const QByteArray drawing = sampleCopy("b.dxf").toUtf8();
    QTest::newRow("drawing") << drawing << true;
    // Refused although b.dxf exists in the work folder: a message carries no folder to which a
    // relative path could belong.
    QTest::newRow("relative") << QByteArray("b.dxf") << false;
    // Still a whole message, four zero bytes of length and no path, so it gets an answer and not
    // just a hang-up.
    QTest::newRow("empty") << QByteArray() << false;
    // Read as a C string, this would end at the NUL and name the existing drawing.
    QTest::newRow("embedded NUL") << drawing + '\0' + "c.dxf" << false;
    QTest::newRow("NUL at the end") << drawing + '\0' << false;
    QTest::newRow("folder") << work.path().toUtf8() << false;
    QTest::newRow("missing") << work.filePath("missing.dxf").toUtf8() << false;
    // Read leniently, the byte FF would name the file of U+FFFD.
    sampleCopy(QStringLiteral("b\uFFFD.dxf"));
    // Taking 4 bytes off ".../b.dxf" leaves ".../b", to which the byte FF and ".dxf" are added.
    // The dot is no hexadecimal digit, so the escape ends after ff.
    QTest::newRow("not UTF-8") << drawing.chopped(4) + "\xff.dxf" << false;
    const QString fifo = work.filePath("fifo.dxf");
    // A pipe left from an earlier call is used again, and the row is left out if none can be made.
    // Opening a pipe for reading normally blocks until somebody writes, which would stall the
    // first copy.
    if (QFileInfo::exists(fifo) || mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0)
        QTest::newRow("named pipe") << fifo.toUtf8() << false;
}

void TestSingleCopy::onlyPathsOfRegularFilesAreTaken()
{
    QFETCH(QByteArray, path);
    QFETCH(bool, taken);
    SingleCopy first(windowClass);
    QVERIFY(first.tryAcquire());
    QVERIFY(first.listen());
    QSignalSpy handed(&first, &SingleCopy::drawingHandedOver);
    QLocalSocket socket;
    socket.connectToServer(channel());
    // Succeeds before the first copy has accepted: the system completes the connection as soon as
    // the socket listens.
    QVERIFY(socket.waitForConnected(5000));
    socket.write(message(path));
    // Ends on an answer or on a hang-up, so a missing answer shows up in the next comparison and
    // not as a timeout.
    QTRY_VERIFY(socket.bytesAvailable() > 0 || socket.state() != QLocalSocket::ConnectedState);
    // The answer is a single byte, and the first copy closes the connection after it.
    QCOMPARE(socket.readAll(), QByteArray(taken ? "Y" : "N"));
    QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(handed.count(), taken ? 1 : 0);
    if (taken)
        QCOMPARE(handed.first().first().toString(), QString::fromUtf8(path));
}

void TestSingleCopy::laterStartIsToldOfARefusal()
{
    SingleCopy first(windowClass);
    QVERIFY(first.tryAcquire());
    QVERIFY(first.listen());
    QSignalSpy handed(&first, &SingleCopy::drawingHandedOver);
    // Set after the result is stored, so once it is true the result is final. Joining straight
    // away would block the event loop that has to answer.
    std::atomic<bool> done = false;
    SingleCopy::HandOff result = SingleCopy::HandOff::Delivered;
    std::thread later([&] {
        // This object never tries for the lock; handing over does not need that first.
        result = SingleCopy(windowClass).handOver(work.filePath("missing.dxf"));
        done = true;
    });
    QTRY_VERIFY(done);  // the first copy answers from this thread's event loop
    later.join();
    QCOMPARE(result, SingleCopy::HandOff::Refused);
    QCOMPARE(handed.count(), 0);
}

void TestSingleCopy::callersThatSendNoWholeMessageAreHungUpOn_data()
{
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("nothing") << QByteArray();
    // The size is given because the literal alone would be read as an empty string.
    QTest::newRow("half a length") << QByteArray("\0\0", 2);
    // The length promises 8 bytes, but only 5 follow: 9 of the 12 bytes are sent.
    QTest::newRow("part of a path") << message("/x/b.dxf").chopped(3);
    // Announces 2147483647 bytes. The caller must be dropped on the length alone, as the path
    // never follows.
    QTest::newRow("a length beyond any path") << QByteArray("\x7f\xff\xff\xff", 4);
}

void TestSingleCopy::callersThatSendNoWholeMessageAreHungUpOn()
{
    QFETCH(QByteArray, sent);
    SingleCopy first(windowClass);
    QVERIFY(first.tryAcquire());
    QVERIFY(first.listen());
    QLocalSocket socket;
    socket.connectToServer(channel());
    QVERIFY(socket.waitForConnected(5000));
    socket.write(sent);
    // The first copy has to hang up by itself within the default 5 seconds of QTRY_COMPARE, as the
    // caller never does.
    QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    // No answer byte at all, unlike a whole message with a bad path, which gets "N".
    QCOMPARE(socket.readAll(), QByteArray());
}

// Idle callers in numbers beyond the open-file limit of the first copy (as Qt's server
// would hold them all) keep neither the channel nor a later start's drawing out.
void TestSingleCopy::floodOfIdleCallersKeepsNoDrawingOut()
{
    constexpr int kFlood = 1100;
    // Both ends of each connection count against this process. The callers' ends take 1100 of the
    // 1300 extra descriptors, which leaves about 200 for the program and the accepted ends;
    // keeping every accepted end would take 1100 more.
    const OpenFileLimit limit(openFiles() + kFlood + 200);
    if (!limit.isSet())
        QSKIP("the limit of open files cannot be raised this far");
    RecordingMessages messages;
    SingleCopy first(windowClass);
    QVERIFY(first.tryAcquire());
    PelkoProgram program(work.filePath("pelko.ini"));
    program.show(sampleCopy("a.dxf"));
    program.receiveDrawingsFrom(first);
    std::vector<std::unique_ptr<QLocalSocket>> flood;
    for (int i = 0; i < kFlood; ++i) {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(channel());
        QCoreApplication::processEvents();  // the first copy accepts
        // Kept alive, so no caller closes its end before the later start has had its turn.
        flood.push_back(std::move(socket));
    }
    const QString b = sampleCopy("b.dxf");
    startLater({"b.dxf"});
    QTRY_COMPARE(program.drawingHost.document()->fileName(), b);
    QVERIFY(messages.errors.isEmpty());
}

// The first copy's socket fails at the open-file limit and is opened again once there is room.
void TestSingleCopy::listensAgainAfterTheOpenFileLimit()
{
    SingleCopy first(windowClass);
    QVERIFY(first.tryAcquire());
    QVERIFY(first.listen());
    QSignalSpy handed(&first, &SingleCopy::drawingHandedOver);
    {
        const OpenFileLimit limit(openFiles() + 16);
        QVERIFY(limit.isSet());
        std::vector<int> filler;  // every descriptor but one taken: the caller gets it, the first copy none
        // Takes descriptors until open() fails, which means that the limit is reached.
        for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;)
            filler.push_back(fd);
        close(filler.back());
        filler.pop_back();
        // Uses up the descriptor just freed, so accepting this connection fails for want of
        // another.
        QLocalSocket socket;
        socket.connectToServer(channel());
        // Several turns of the loop, so that the first copy really runs into the failed accept.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        socket.abort();
        // The vector holds plain numbers and closes nothing itself. Together with the restored
        // limit, this gives startLater() the descriptors it needs for its child process.
        for (int fd : filler)
            close(fd);
    }
    const QString b = sampleCopy("b.dxf");
    startLater({"b.dxf"});
    QTRY_COMPARE(handed.count(), 1);
    QCOMPARE(handed.first().first().toString(), b);
}

void TestSingleCopy::channelIsThisUsersOnly()
{
    SingleCopy first(windowClass);
    QVERIFY(first.tryAcquire());
    QVERIFY(first.listen());
    // Spelled out instead of using channel(), which also proves that the socket lies directly in
    // XDG_RUNTIME_DIR.
    const QFileInfo socket(runtime.filePath("TPelkoMainForm.socket"));
    QVERIFY(socket.exists());
    QCOMPARE(socket.permissions() & othersMayAccess, QFileDevice::Permissions());
    QCOMPARE(QFileInfo(runtime.path()).permissions() & othersMayAccess, QFileDevice::Permissions());
}

void TestSingleCopy::runtimeFolderOpenToOthersIsNotUsed()
{
    QTemporaryDir open;
    // Qt's permission flags are hexadecimal digits, not octal ones: 0x7777 lets owner, user, group
    // and others read, write and enter.
    QVERIFY(QFile::setPermissions(open.path(), QFileDevice::Permissions(0x7777)));
    qputenv("XDG_RUNTIME_DIR", open.path().toLocal8Bit());
    QTemporaryDir temp;  // the private folder in its place goes here
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    const QString folder = SingleCopy::runtimeFolder();
    // Only the parent is compared; the name of the private folder is left open here.
    QCOMPARE(QFileInfo(folder).absolutePath(), temp.path());
    QCOMPARE(QFileInfo(folder).permissions() & othersMayAccess, QFileDevice::Permissions());
}

void TestSingleCopy::foreignTempFolderIsNotUsed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("open to others") << "open";
    QTest::newRow("symbolic link") << "link";
    // Only root may give a folder to another user.
    if (getuid() == 0)
        QTest::newRow("another user's") << "foreign";
}

// Without XDG_RUNTIME_DIR, a temp folder of our name that another user made first (or
// that is open to others) is not used: the single copy lives in the cache folder then,
// and a later start still hands its drawing over.
void TestSingleCopy::foreignTempFolderIsNotUsed()
{
    QFETCH(QString, kind);
    QTemporaryDir temp;
    QTemporaryDir cache;
    QTemporaryDir elsewhere;
    // Has to be the very name SingleCopy would choose, for example pelko-runtime-1000 for user
    // 1000; otherwise it would not meet the occupied folder.
    const QString taken = temp.filePath(QStringLiteral("pelko-runtime-%1").arg(getuid()));
    if (kind == "link") {
        // The target is private and belongs to this user, so the link itself is the only reason to
        // refuse it.
        QVERIFY(QFile::setPermissions(elsewhere.path(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QVERIFY(QFile::link(elsewhere.path(), taken));
    } else {
        QVERIFY(QDir().mkdir(taken));
        QVERIFY(QFile::setPermissions(taken,
                                      kind == "open"
                                          ? QFileDevice::Permissions(0x7777)
                                          : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // The mode is already private, which leaves the owner as the only thing wrong with this
        // folder.
        if (kind == "foreign")
            QCOMPARE(chown(QFile::encodeName(taken).constData(), 65534, 65534), 0);
    }
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
    const QString folder = SingleCopy::runtimeFolder();
    QCOMPARE(folder, cache.filePath("pelko-runtime"));
    QCOMPARE(QFileInfo(folder).permissions() & othersMayAccess, QFileDevice::Permissions());

    SingleCopy first(windowClass);
    QVERIFY(first.tryAcquire());
    QVERIFY(first.listen());
    QSignalSpy handed(&first, &SingleCopy::drawingHandedOver);
    const QString b = sampleCopy("b.dxf");
    startLater({"b.dxf"});
    QTRY_COMPARE(handed.count(), 1);
    QCOMPARE(handed.first().first().toString(), b);
    // Nothing may have been left in the refused folder, hidden files included. For the link this
    // looks into its target.
    QCOMPARE(QDir(taken).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

void TestSingleCopy::lockOfAnEndedCopyIsFree()
{
    {
        SingleCopy first(windowClass);
        QVERIFY(first.tryAcquire());
        // The lock works between two objects of one process as well, which lets these tests play
        // both copies.
        SingleCopy sameTime(windowClass);
        QVERIFY(!sameTime.tryAcquire());
    }
    SingleCopy later(windowClass);
    QVERIFY(later.tryAcquire());
}

// Creates a QApplication, which the tests that show windows need.
QTEST_MAIN(TestSingleCopy)
#include "tst_singlecopy.moc"
