#include "app/windowsettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestWindowSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void iniPath_data();
    void iniPath();
    void readEdge_data();
    void readEdge();
    void writeThenRead();
    void unwritableFile();
};

void TestWindowSettings::iniPath_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("ini");
    QTest::newRow("no extension") << "/opt/pelko/pelko" << "/opt/pelko/pelko.ini";
    QTest::newRow("extension replaced") << "C:/Tools/Rore23.exe" << "C:/Tools/Rore23.ini";
    QTest::newRow("last dot of the name") << "/a/x.y.z" << "/a/x.y.ini";
    QTest::newRow("dot in a folder only") << "/a/b.c/pelko" << "/a/b.c/pelko.ini";
}

void TestWindowSettings::iniPath()
{
    QFETCH(QString, executable);
    QFETCH(QString, ini);
    QCOMPARE(IniPathForExecutable(executable), ini);
}

void TestWindowSettings::readEdge_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("left");
    QTest::newRow("decimal") << QByteArray("[RozevUduv]\nLeft=120\n") << 120;
    QTest::newRow("negative") << QByteArray("[RozevUduv]\nLeft=-8\n") << -8;
    QTest::newRow("0x hexadecimal") << QByteArray("[RozevUduv]\nLeft=0x64\n") << 100;
    QTest::newRow("0X hexadecimal") << QByteArray("[RozevUduv]\nLeft=0X64\n") << 100;
    QTest::newRow("dollar hexadecimal") << QByteArray("[RozevUduv]\nLeft=$64\n") << 100;
    QTest::newRow("garbage") << QByteArray("[RozevUduv]\nLeft=abc\n") << -1;
    QTest::newRow("other section") << QByteArray("[Other]\nLeft=5\n") << -1;
    QTest::newRow("no file") << QByteArray() << -1;
}

void TestWindowSettings::readEdge()
{
    QFETCH(QByteArray, content);
    QFETCH(int, left);
    QTemporaryDir dir;
    const QString path = dir.filePath("pelko.ini");
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QCOMPARE(WindowSettings(path).readEdge("Left", -1), left);
}

void TestWindowSettings::writeThenRead()
{
    QTemporaryDir dir;
    const WindowSettings settings(dir.filePath("pelko.ini"));
    QVERIFY(settings.writePosition({-20, 345}));
    QCOMPARE(settings.readEdge("Left", 0), -20);
    QCOMPARE(settings.readEdge("Top", 0), 345);
}

void TestWindowSettings::unwritableFile()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath("file"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The ini file would have to live inside a plain file.
    QVERIFY(!WindowSettings(dir.filePath("file/pelko.ini")).writePosition({1, 2}));
}

QTEST_GUILESS_MAIN(TestWindowSettings)
#include "tst_windowsettings.moc"
