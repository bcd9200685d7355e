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

#include <thread>

namespace {

const QString windowClass = QStringLiteral("TPelkoMainForm");
const QFileDevice::Permissions othersMayAccess = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                               | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                               | QFileDevice::WriteOther | QFileDevice::ExeOther;

}  // namespace

class TestSingleCopy : public QObject {
    Q_OBJECT
private:
    QTemporaryDir runtime;  // this user's runtime folder for the test
    QTemporaryDir work;     // drawings and settings

    QString sampleCopy(const QString& name)
    {
        const QString path = work.filePath(name);
        QFile::remove(path);
        QFile::copy(QStringLiteral(PELKO_SOURCE_DIR "/samples/sample.dxf"), path);
        return path;
    }

    // Runs the real program as a later start in `folder` and checks it ended silently.
    void startLater(const QStringList& arguments, const QString& folder = QString())
    {
        QProcess later;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        later.setProcessEnvironment(env);
        later.setWorkingDirectory(folder.isEmpty() ? work.path() : folder);
        later.start(PELKO_EXE, arguments);
        QVERIFY(later.waitForFinished(30000));
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        QCOMPARE(later.readAllStandardOutput(), QByteArray());
        QCOMPARE(later.readAllStandardError(), QByteArray());
    }

private Q_SLOTS:
    void init() { qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit()); }

    void secondStartWithoutDrawingEndsSilently();
    void secondStartHandsItsDrawingOver();
    void handedDrawingWaitsForTheQuestion();
    void handedDrawingWaitsForARunToStop();
    void handOverWaitsForAFirstCopyStillStarting();
    void handOverTakesTheLockOfAnEndedCopy();
    void handOverGivesUpWhenNobodyAnswers();
    void onlyAbsolutePathsAreTaken();
    void channelIsThisUsersOnly();
    void runtimeFolderOpenToOthersIsNotUsed();
    void lockOfAnEndedCopyIsFree();
};

void TestSingleCopy::secondStartWithoutDrawingEndsSilently()
{
    SingleCopy first(windowClass);
    QVERIFY(first.tryAcquire());
    QVERIFY(first.listen());
    QSignalSpy handed(&first, &SingleCopy::drawingHandedOver);
    startLater({});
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
    program.receiveDrawingsFrom(first);
    const QString b = sampleCopy("b.dxf");

    startLater({"b.dxf"});  // relative to the later start's own folder

    QTRY_COMPARE(program.drawingHost.document()->fileName(), b);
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
    const auto text = document->HandleToObject(u"36")->AsText();
    text->SetTextString(u"changed");
    text->Update();
    QVERIFY(program.drawingView.isDrawingModified());

    QStringList questions;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    program.drawingView.askToSave = [&](const QString& fileName) {
        questions.append(fileName);
        return answer;
    };
    const QString a = program.drawingHost.document()->fileName();
    const QString b = sampleCopy("b.dxf");
    startLater({b});
    QTRY_COMPARE(questions, QStringList{"a.dxf"});
    QCOMPARE(program.drawingHost.document()->fileName(), a);  // Cancel keeps the changed drawing

    answer = QMessageBox::No;
    startLater({b});
    QTRY_COMPARE(program.drawingHost.document()->fileName(), b);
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
    program.openHandedDrawing(b);
    QVERIFY(!program.mainForm.runFlag);
    QTest::qWait(300);
    QCOMPARE(program.drawingHost.document()->fileName(), a);
    program.mainForm.textListBusy = false;  // the run has ended
    QTRY_COMPARE(program.drawingHost.document()->fileName(), b);
}

void TestSingleCopy::handOverWaitsForAFirstCopyStillStarting()
{
    SingleCopy first(windowClass);
    QVERIFY(first.tryAcquire());
    QProcess later;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    later.setProcessEnvironment(env);
    later.start(PELKO_EXE, {sampleCopy("b.dxf")});
    QVERIFY(later.waitForStarted());
    QTest::qWait(500);  // the later start tries before anybody listens
    QSignalSpy handed(&first, &SingleCopy::drawingHandedOver);
    QVERIFY(first.listen());
    QVERIFY(later.waitForFinished(30000));
    QCOMPARE(later.exitCode(), 0);
    QTRY_COMPARE(handed.count(), 1);
    QCOMPARE(handed.first().first().toString(), work.filePath("b.dxf"));
}

void TestSingleCopy::handOverTakesTheLockOfAnEndedCopy()
{
    auto first = std::make_unique<SingleCopy>(windowClass);
    QVERIFY(first->tryAcquire());
    SingleCopy later(windowClass);
    QVERIFY(!later.tryAcquire());
    SingleCopy::HandOff result = SingleCopy::HandOff::Delivered;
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
    QCOMPARE(later.handOver(QStringLiteral("/x/b.dxf"), std::chrono::milliseconds(300)),
             SingleCopy::HandOff::Unanswered);
}

void TestSingleCopy::onlyAbsolutePathsAreTaken()
{
    SingleCopy first(windowClass);
    QVERIFY(first.tryAcquire());
    QVERIFY(first.listen());
    QSignalSpy handed(&first, &SingleCopy::drawingHandedOver);
    for (const QByteArray& message : {QByteArray("b.dxf"), QByteArray(), QByteArray("/x/b.dxf")}) {
        QLocalSocket socket;
        socket.connectToServer(SingleCopy::runtimeFolder() + "/TPelkoMainForm.socket");
        QVERIFY(socket.waitForConnected(5000));
        socket.write(message);
        socket.flush();
        socket.disconnectFromServer();
    }
    QTRY_COMPARE(handed.count(), 1);
    QTest::qWait(100);
    QCOMPARE(handed.count(), 1);
    QCOMPARE(handed.first().first().toString(), QStringLiteral("/x/b.dxf"));
}

void TestSingleCopy::channelIsThisUsersOnly()
{
    SingleCopy first(windowClass);
    QVERIFY(first.tryAcquire());
    QVERIFY(first.listen());
    const QFileInfo socket(runtime.filePath("TPelkoMainForm.socket"));
    QVERIFY(socket.exists());
    QCOMPARE(socket.permissions() & othersMayAccess, QFileDevice::Permissions());
    QCOMPARE(QFileInfo(runtime.path()).permissions() & othersMayAccess, QFileDevice::Permissions());
}

void TestSingleCopy::runtimeFolderOpenToOthersIsNotUsed()
{
    QTemporaryDir open;
    QVERIFY(QFile::setPermissions(open.path(), QFileDevice::Permissions(0x7777)));
    qputenv("XDG_RUNTIME_DIR", open.path().toLocal8Bit());
    QTemporaryDir temp;  // the private folder in its place goes here
    qputenv("TMPDIR", temp.path().toLocal8Bit());
    const QString folder = SingleCopy::runtimeFolder();
    qunsetenv("TMPDIR");
    QCOMPARE(QFileInfo(folder).absolutePath(), temp.path());
    QCOMPARE(QFileInfo(folder).permissions() & othersMayAccess, QFileDevice::Permissions());
}

void TestSingleCopy::lockOfAnEndedCopyIsFree()
{
    {
        SingleCopy first(windowClass);
        QVERIFY(first.tryAcquire());
        SingleCopy sameTime(windowClass);
        QVERIFY(!sameTime.tryAcquire());
    }
    SingleCopy later(windowClass);
    QVERIFY(later.tryAcquire());
}

QTEST_MAIN(TestSingleCopy)
#include "tst_singlecopy.moc"
