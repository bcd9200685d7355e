// Saving: atomic replacement, the previous file kept as NAME.bak, nothing changed when
// anything fails.

#include "dxf/dxferror.h"
#include "dxf/savefile.h"

#include <QtTest>

using namespace cad;

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

std::function<bool(QIODevice&)> writing(const QByteArray& content)
{
    return [content](QIODevice& out) { return out.write(content) == content.size(); };
}

}  // namespace

class TestSaveFile : public QObject {
    Q_OBJECT

private slots:
    void namesTheBackup_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("backup");
        QTest::newRow("drawing") << "/d/plan.dxf" << "/d/plan.bak";
        QTest::newRow("two dots") << "/d/plan.v2.dxf" << "/d/plan.v2.bak";
        QTest::newRow("no suffix") << "/d/plan" << "/d/plan.bak";
        QTest::newRow("hidden") << "/d/.plan" << "/d/.plan.bak";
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
            write = [](QIODevice& out) { out.write("half"); return false; };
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
