// A new user's round trip on the sample drawing, through the real windows: pick the
// column of valve tags, renumber them, add two, write them back, save; ezdxf then reads
// the saved drawing, and everything not edited must be byte for byte as it was.
#include "app/Rore23_PelkoUnit.h"
#include "app/pelkoprogram.h"
#include "common/recordingmessages.h"
#include "common/testfiles.h"
#include "dialogs/PelkoKasanUnit.h"
#include "forms/messagepump.h"
#include "texts/PelkoUnit.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString kPython = QStringLiteral("/usr/bin/python3");

bool ezdxfAvailable()
{
    QProcess process;
    process.start(kPython, {QStringLiteral("-c"), QStringLiteral("import ezdxf")});
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QJsonObject compareSaved(const QString& original, const QString& saved)
{
    QProcess process;
    process.start(kPython, {QStringLiteral(PELKO_SOURCE_DIR "/tests/dxf/compare_saved.py"), original, saved});
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        qFatal("compare_saved.py failed: %s", process.readAllStandardError().constData());
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

QStringList valveTags(int first, int count)
{
    QStringList tags;
    for (int i = first; i < first + count; ++i)
        tags << QStringLiteral("V-%1").arg(i, 2, 10, QLatin1Char('0'));
    return tags;
}

// "取得": a window dragged to the right around the column of tags, then Enter.
void fetchTheValveTags(PelkoProgram& program)
{
    cad::DrawingCanvas& canvas = *program.drawingView.canvas();
    QTimer::singleShot(0, &canvas, [&] {
        const QPoint from = canvas.toScreen(QPointF(28, 92)).toPoint();
        const QPoint to = canvas.toScreen(QPointF(50, 12)).toPoint();
        QTest::mousePress(&canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(&canvas, to);
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, to);
        QTest::keyClick(&canvas, Qt::Key_Return);
    });
    program.mainForm.SpeedButton1Click();
}

}  // namespace

class TestRoundTrip : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void renumberTheValveTags();
    void undoAndRedoTheUpdateAndTheAlign();
};

void TestRoundTrip::renumberTheValveTags()
{
    if (!ezdxfAvailable())
        QSKIP("python3-ezdxf is not installed");
    QTemporaryDir dir;
    const QString original = dir.filePath("original.dxf");
    const QString path = dir.filePath("sample.dxf");
    QVERIFY(QFile::copy(QStringLiteral(PELKO_SOURCE_DIR "/samples/sample.dxf"), original));
    QVERIFY(QFile::copy(original, path));
    QLocale::setDefault(QLocale::c());
    MessagePump::instance().setInterval(std::chrono::milliseconds(0));
    RecordingMessages messages;

    // The program as main() puts it together.
    PelkoProgram program(dir.filePath("pelko.ini"));
    TPelkoMainForm& form = program.mainForm;
    cad::DrawingView& view = program.drawingView;
    cad::DrawingHostConnector& drawingHost = program.drawingHost;
    program.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QVERIFY(view.openDrawing(path));

    fetchTheValveTags(program);
    QCOMPARE(form.Memo1->lines(), valveTags(1, 8));
    QCOMPARE(form.Edit1->text(), QStringLiteral("0.00"));
    QCOMPARE(form.Edit2->text(), QStringLiteral("-10.00"));
    form.Timer1Timer();  // the caret on the first line: its text lights up
    QCOMPARE(view.canvas()->caretText(), drawingHost.document()->find(textList[0].sHnd));

    // "すべて加算" by 10, two more lines, and "更新".
    QTimer::singleShot(0, form.PelkoKasanForm, [&] {
        form.PelkoKasanForm->Edit1->setText(QStringLiteral("10"));
        form.PelkoKasanForm->Button1->click();
    });
    form.N14Click();
    QCOMPARE(form.Memo1->lines(), valveTags(11, 8));
    form.Memo1->appendLines({QStringLiteral("V-19"), QStringLiteral("V-20")});
    form.Edit2->setText(QStringLiteral("-10.00"));
    form.SpeedButton2Click();
    QVERIFY(view.isDrawingModified());
    QVERIFY(view.saveDrawing());
    QVERIFY2(messages.errors.isEmpty() && messages.messages.isEmpty(),
             qPrintable((messages.errors + messages.messages).join('\n')));

    const QJsonObject report = compareSaved(original, path);
    QStringList renumbered;
    for (const Pelko& record : textList.mid(0, 8))
        renumbered << record.sHnd;
    QJsonArray expectedChanges{
        QJsonObject{{"type", "SECTION"}, {"handle", "HEADER"}, {"variables", QJsonArray{"$HANDSEED"}}}};
    for (const QString& handle : renumbered)
        expectedChanges.append(QJsonObject{{"type", "TEXT"}, {"handle", handle}, {"codes", QJsonArray{1}}});
    QCOMPARE(report["changed"].toArray(), expectedChanges);
    QCOMPARE(report["removed"].toArray(), QJsonArray());
    const QJsonArray added = report["added"].toArray();
    QCOMPARE(added.size(), 2);
    QCOMPARE(report["duplicate_handles"].toArray(), QJsonArray());
    QCOMPARE(report["new_audit_errors"].toArray(), QJsonArray());

    // ezdxf reads the renumbered tags, and the new ones one step (0, -10) after another
    // below the last.
    QMap<QString, QJsonObject> texts;
    for (const QJsonValue& text : report["texts"].toArray())
        texts.insert(text["handle"].toString().toUpper(), text.toObject());
    for (int i = 0; i < 8; ++i)
        QCOMPARE(texts[renumbered[i]]["string"].toString(), valveTags(11 + i, 1)[0]);
    for (int i = 0; i < 2; ++i) {
        const QJsonObject text = texts[added[i]["handle"].toString()];
        QCOMPARE(text["string"].toString(), valveTags(19 + i, 1)[0]);
        QCOMPARE(text["insert"].toArray(), (QJsonArray{32.0, 5.0 - 10 * i, 0.0}));
    }
}

void TestRoundTrip::undoAndRedoTheUpdateAndTheAlign()
{
    // Each host command is one step of the drawing window's undo: Ctrl+Z takes back a
    // whole align, then a whole update, and the file saved then is the file as opened.
    QTemporaryDir dir;
    const QString path = dir.filePath("sample.dxf");
    QVERIFY(QFile::copy(QStringLiteral(PELKO_SOURCE_DIR "/samples/sample.dxf"), path));
    const QByteArray opened = contentOf(path);
    QLocale::setDefault(QLocale::c());
    MessagePump::instance().setInterval(std::chrono::milliseconds(0));
    RecordingMessages messages;
    PelkoProgram program(dir.filePath("pelko.ini"));
    TPelkoMainForm& form = program.mainForm;
    cad::DrawingView& view = program.drawingView;
    program.show(path);
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const auto press = [&](const QKeySequence& keys) {
        view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTest::keySequence(&view, keys);
    };
    const auto saved = [&] {
        view.saveAction()->trigger();
        return contentOf(path);
    };

    fetchTheValveTags(program);
    QVERIFY(!view.undoAction()->isEnabled());  // a pick changes nothing
    form.Memo1->setLines(valveTags(31, 10));
    form.Edit2->setText(QStringLiteral("-10.00"));
    form.SpeedButton2Click();
    const QByteArray updated = saved();
    QVERIFY(updated != opened);

    // The run owns the drawing: while it runs, the undo waits.
    bool duringTheRun = false;
    QTimer::singleShot(0, &view, [&] {
        duringTheRun = form.textListBusy && program.drawingHost.inCommand();
        QVERIFY(!view.undoAction()->isEnabled());
        const QByteArray before = program.drawingHost.document()->toBytes();
        press(QKeySequence(Qt::CTRL | Qt::Key_Z));
        QVERIFY(program.drawingHost.document()->toBytes() == before);
    });
    form.Edit1->setText(QStringLiteral("5.00"));
    form.SpeedButton6Click();
    QVERIFY(duringTheRun);
    const QByteArray aligned = saved();
    QVERIFY(aligned != updated);

    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QVERIFY(view.isWindowModified());
    QVERIFY(saved() == updated);
    press(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QVERIFY(saved() == opened);
    QVERIFY(!view.undoAction()->isEnabled());
    QVERIFY(!view.isWindowModified());
    press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    press(QKeySequence(Qt::CTRL | Qt::Key_Y));
    QVERIFY(!view.redoAction()->isEnabled());
    QVERIFY(view.isWindowModified());
    QVERIFY(saved() == aligned);
    QVERIFY2(messages.errors.isEmpty() && messages.messages.isEmpty(),
             qPrintable((messages.errors + messages.messages).join('\n')));
}

QTEST_MAIN(TestRoundTrip)
#include "tst_roundtrip.moc"
