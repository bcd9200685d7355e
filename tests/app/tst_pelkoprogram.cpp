#include "app/pelkoprogram.h"
#include "common/recordingmessages.h"
#include "texts/PelkoUnit.h"

#include <QAction>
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
    void undoThatBringsTextsBackDropsTheRecords_data();
    void undoThatBringsTextsBackDropsTheRecords();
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

void TestPelkoProgram::undoThatBringsTextsBackDropsTheRecords_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("kept");
    QTest::newRow("strings changed: the records still name their texts") << QStringList{"V-91", "V-92"} << true;
    QTest::newRow("a text erased, back after the undo") << QStringList{"V-01", ""} << false;
    QTest::newRow("a text added, gone after the undo") << QStringList{"V-01", "V-02", "V-03"} << false;
}

void TestPelkoProgram::undoThatBringsTextsBackDropsTheRecords()
{
    // A record whose text the update erased has no handle; once the undo brings the text
    // back, the next update would add a second one beside it.
    QFETCH(QStringList, lines);
    QFETCH(bool, kept);
    RecordingMessages messages;
    PelkoProgram program(dir.filePath("pelko.ini"));
    program.show(sampleCopy("a.dxf"));
    const cad::DxfDocument& document = *program.drawingHost.document();
    for (cad::EntityId id : document.entities()) {
        if (document.type(id) == "TEXT" && document.text(id).string.startsWith("V-0") && textList.size() < 2) {
            const cad::Point3 at = document.text(id).insertion;
            textList.append(Pelko{document.key(id), document.text(id).string, Point{at[0], at[1], at[2]}, 0, "文字"});
        }
    }
    const QList<Pelko> fetched = textList;
    program.mainForm.Memo1->setLines(lines);
    program.mainForm.Edit2->setText("-10.00");
    program.mainForm.SpeedButton2Click();
    QVERIFY(program.drawingView.undoAction()->isEnabled());

    program.drawingView.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&program.drawingView));
    QTest::keyClick(&program.drawingView, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!program.drawingView.undoAction()->isEnabled());
    QCOMPARE(textList.size(), kept ? 2 : 0);
    if (kept)
        QCOMPARE(textList[1].sHnd, fetched[1].sHnd);
    textList.clear();
}

QTEST_MAIN(TestPelkoProgram)
#include "tst_pelkoprogram.moc"
