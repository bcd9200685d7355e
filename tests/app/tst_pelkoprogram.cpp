#include "app/pelkoprogram.h"
#include "common/recordingmessages.h"
#include "texts/PelkoUnit.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPelkoProgram : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;

    QString sampleCopy(const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile::remove(path);
        QFile::copy(QStringLiteral(PELKO_SOURCE_DIR "/samples/sample.dxf"), path);
        return path;
    }

private Q_SLOTS:
    void closingDuringARunStopsItFirst();
    void anotherDrawingDropsTheRecords();
};

void TestPelkoProgram::closingDuringARunStopsItFirst()
{
    RecordingMessages messages;
    PelkoProgram program(dir.filePath("pelko.ini"));
    program.show(sampleCopy("a.dxf"));
    QVERIFY(program.drawingHost.IsHostRunning());

    // As while a write back pumps events.
    program.mainForm.textListBusy = true;
    program.mainForm.runFlag = true;
    QVERIFY(!program.mainForm.close());
    QVERIFY(!program.drawingView.close());
    QVERIFY(!program.mainForm.runFlag);
    QVERIFY(program.drawingHost.IsHostRunning());
    QVERIFY(program.mainForm.isVisible());

    program.mainForm.textListBusy = false;
    QVERIFY(program.mainForm.close());
    QVERIFY(!program.drawingView.isVisible());
    QVERIFY(!program.drawingHost.IsHostRunning());
}

void TestPelkoProgram::anotherDrawingDropsTheRecords()
{
    RecordingMessages messages;
    PelkoProgram program(dir.filePath("pelko.ini"));
    program.show(sampleCopy("a.dxf"));
    textList = {Pelko{QStringLiteral("2A"), QStringLiteral("V-01"), Point{0, 0, 0}, 0, QStringLiteral("0")}};
    QVERIFY(program.drawingView.openDrawing(sampleCopy("b.dxf")));
    QVERIFY(textList.isEmpty());
}

QTEST_MAIN(TestPelkoProgram)
#include "tst_pelkoprogram.moc"
