#include "app/singlecopy.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestSingleCopy : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondStartEndsSilently();
    void lockOfAnEndedCopyIsFree();
};

void TestSingleCopy::secondStartEndsSilently()
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    SingleCopyLock first(QStringLiteral("TPelkoMainForm"));
    QVERIFY(first.tryAcquire());

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(PELKO_EXE, {});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardOutput(), QByteArray());
    QCOMPARE(second.readAllStandardError(), QByteArray());
}

void TestSingleCopy::lockOfAnEndedCopyIsFree()
{
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    {
        SingleCopyLock first(QStringLiteral("TPelkoMainForm"));
        QVERIFY(first.tryAcquire());
        SingleCopyLock sameTime(QStringLiteral("TPelkoMainForm"));
        QVERIFY(!sameTime.tryAcquire());
    }
    SingleCopyLock later(QStringLiteral("TPelkoMainForm"));
    QVERIFY(later.tryAcquire());
}

QTEST_GUILESS_MAIN(TestSingleCopy)
#include "tst_singlecopy.moc"
