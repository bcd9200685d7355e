#include "app/Rore23_PelkoUnit.h"
#include "commands/textlistrun.h"
#include "common/recordingmessages.h"
#include "forms/messagepump.h"
#include "texts/PelkoUnit.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <new>

namespace {
const QColor grey(235, 235, 235);

// Where a label's text is drawn, in its parent's coordinates.
QRect inkOf(const QLabel* label)
{
    const QSize text(label->fontMetrics().horizontalAdvance(label->text()), label->fontMetrics().height());
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(), text, label->contentsRect())
        .translated(label->pos());
}

QStringList numbered(int from, int to)
{
    QStringList lines;
    for (int i = from; i <= to; ++i)
        lines.append(QString::number(i));
    return lines;
}
}  // namespace

class TestMainForm : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    QTemporaryDir config;  // the user's configuration folder
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<TPelkoMainForm> form;

    QString iniPath() const { return dir.filePath("pelko.ini"); }
    QColor editorColour() const { return form->Memo1->palette().color(QPalette::Base); }

private Q_SLOTS:
    void init();
    void cleanup();

    void initialState();
    void emptyEditorStatus();
    void dataLineCount_data();
    void dataLineCount();
    void countAndProgressReadable_data();
    void countAndProgressReadable();
    void editorColourFollowsRecords_data();
    void editorColourFollowsRecords();
    void selectedRows_data();
    void selectedRows();
    void gutterGrowsAndNeverShrinks();
    void gutterScrollsWithEditor();

    void menuOnEmptyEditor();
    void menuWithoutSelection();
    void clearThenUndo();
    void pasteThenUndoUsesEditorUndo();
    void runThenUndo();
    void runStoppedAfterFourthLine_data();
    void runStoppedAfterFourthLine();
    void passedOverLinesAreNotPumped();
    void runStartedInsideARunStopsIt();
    void selectionRun_data();
    void selectionRun();
    void ctrlEnterInsertsNoBreak();
    void commandOutOfMemoryIsReportedInWords();

    void positionFromIni_data();
    void positionFromIni();
    void closeSavesPosition();
    void closeBesideAnUnwritableFolderKeepsAUserCopy();
    void closeWithNothingWritable();
};

void TestMainForm::init()
{
    MessagePump::instance().setInterval(std::chrono::milliseconds(0));
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    textList.clear();
    QFile::remove(iniPath());
    messages = std::make_unique<RecordingMessages>();
    form = std::make_unique<TPelkoMainForm>(iniPath());
}

void TestMainForm::cleanup()
{
    form.reset();
    messages.reset();
    textList.clear();
}

void TestMainForm::initialState()
{
    QCOMPARE(form->windowTitle(), QStringLiteral("Rore23_RozevUduv ('23.2.11)"));
    QCOMPARE(form->size(), QSize(317, 240));
    QVERIFY(form->SpeedButton1->isEnabled());
    QVERIFY(!form->SpeedButton2->isEnabled());
    QVERIFY(!form->SpeedButton6->isEnabled());
    QVERIFY(!form->SpeedButton4->isEnabled());
    QVERIFY(!form->SpeedButton5->isEnabled());
    QVERIFY(form->Label2->isHidden());
    QCOMPARE(form->Memo2->lines(), numbered(1, 99));
    QCOMPARE(form->StatusPanels[0]->text(), QStringLiteral("Row="));
    QVERIFY(form->Timer1->isActive());
    QCOMPARE(form->Timer1->interval(), 200);
}

void TestMainForm::emptyEditorStatus()
{
    form->Timer1Timer();
    QCOMPARE(form->Label1->text(), QStringLiteral("データ行数 = 0"));
    QCOMPARE(form->StatusPanels[0]->text(), QStringLiteral("Row : 1 / 0"));
    QCOMPARE(form->StatusPanels[1]->text(), QStringLiteral("selRows : 0"));
    QCOMPARE(editorColour(), grey);
    QVERIFY(!form->SpeedButton4->isEnabled());
    QVERIFY(form->Timer1->isActive());
}

void TestMainForm::dataLineCount_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("trailing blank lines") << "a\n \n\t\n" << 1;
    QTest::newRow("blank line before data") << "a\n\nb" << 3;
    QTest::newRow("ideographic space") << u"a\n\u3000"_qs << 2;
}

void TestMainForm::dataLineCount()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    form->Memo1->setText(text);
    form->Timer1Timer();
    QCOMPARE(form->iLineLast, count);
    QCOMPARE(form->Label1->text(), QStringLiteral("データ行数 = %1").arg(count));
    QCOMPARE(form->LastDataLineCount(), count);
}

void TestMainForm::countAndProgressReadable_data()
{
    QTest::addColumn<int>("lines");
    QTest::newRow("20,000") << 20000;
    QTest::newRow("100,000") << 100000;
}

// The whole count shows, and the progress of a run covers neither it nor another control.
void TestMainForm::countAndProgressReadable()
{
    QFETCH(int, lines);
    form->show();
    form->Memo1->setLines(QStringList(lines, QStringLiteral("x")));
    form->Timer1Timer();
    QCOMPARE(form->Label1->text(), QStringLiteral("データ行数 = %1").arg(lines));
    const QRect count = inkOf(form->Label1);
    QVERIFY(form->Label1->geometry().contains(count));

    TextListRun run(*form);
    run.showProgress(lines - 1);
    QCOMPARE(form->Label2->text(), QStringLiteral("%1 / %1").arg(lines));
    const QRect progress = inkOf(form->Label2);
    QVERIFY(form->Label2->geometry().contains(progress));
    QVERIFY(form->rect().contains(count) && form->rect().contains(progress));
    QVERIFY(!progress.intersects(count));
    for (QWidget* control : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->isVisible() || control == form->Label1 || control == form->Label2)
            continue;
        QVERIFY2(!control->geometry().intersects(count), qPrintable(control->objectName()));
        QVERIFY2(!control->geometry().intersects(progress), qPrintable(control->objectName()));
    }
}

void TestMainForm::editorColourFollowsRecords_data()
{
    QTest::addColumn<int>("caretLine");
    QTest::addColumn<bool>("greyed");
    QTest::newRow("line with a record") << 2 << false;
    QTest::newRow("line past the records") << 3 << true;
}

void TestMainForm::editorColourFollowsRecords()
{
    QFETCH(int, caretLine);
    QFETCH(bool, greyed);
    textList.resize(3);
    form->Memo1->setLines({"a", "b", "c", "d"});
    form->Memo1->setSelection(caretLine * 2);  // "x\n" per line
    form->Timer1Timer();
    QCOMPARE(editorColour(), greyed ? grey : form->palette().color(QPalette::Base));
    QCOMPARE(form->StatusPanels[0]->text(), QStringLiteral("Row : %1 / 4").arg(caretLine + 1));
}

void TestMainForm::selectedRows_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("rows");
    // "abc def" / "ghi" / "jkl"
    QTest::newRow("letters within a line") << 0 << 3 << 1;
    QTest::newRow("two whole lines with the break") << 0 << 12 << 2;
    QTest::newRow("middle to middle") << 4 << 6 << 2;
    QTest::newRow("nothing") << 5 << 0 << 0;
}

void TestMainForm::selectedRows()
{
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, rows);
    form->Memo1->setLines({"abc def", "ghi", "jkl"});
    form->Memo1->setSelection(start, length);
    form->Timer1Timer();
    QCOMPARE(form->StatusPanels[1]->text(), QStringLiteral("selRows : %1").arg(rows));
}

void TestMainForm::gutterGrowsAndNeverShrinks()
{
    form->Memo1->setLines(numbered(1, 150));
    form->Timer1Timer();
    QCOMPARE(form->Memo2->lines(), numbered(1, 160));
    form->Memo1->setLines({"a"});
    form->Timer1Timer();
    QCOMPARE(form->Memo2->lineCount(), 160);
}

void TestMainForm::gutterScrollsWithEditor()
{
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->Memo1->setLines(numbered(1, 300));
    form->Timer1Timer();
    form->Memo1->scrollToFirstVisibleLine(120);
    form->Timer1Timer();
    QCOMPARE(form->Memo1->firstVisibleLine(), 120);
    QCOMPARE(form->Memo2->firstVisibleLine(), 120);

    // Where the user looks: number 121 stands beside editor line 121, the line below it
    // too, and the gutter is white on silver.
    for (int line : {120, 121}) {
        QTextCursor cursor(form->Memo1->document()->findBlockByNumber(line));
        const QRect editorRow = form->Memo1->cursorRect(cursor);
        const int editorTop = form->Memo1->viewport()->mapToGlobal(editorRow.topLeft()).y();
        const int gutterTop = form->Memo2->mapToGlobal(form->Memo2->rowRect(line).topLeft()).y();
        QVERIFY2(std::abs(editorTop - gutterTop) <= 1,
                 qPrintable(QStringLiteral("%1 %2").arg(editorTop).arg(gutterTop)));
    }
    const QImage gutter = form->Memo2->grab().toImage();
    const QRect row = form->Memo2->rowRect(120);
    QCOMPARE(gutter.pixelColor(row.left() + 2, row.center().y()), QColor(192, 192, 192));
    bool white = false;
    for (int x = row.left(); x <= row.right() && !white; ++x) {
        for (int y = row.top(); y <= row.bottom() && !white; ++y)
            white = gutter.pixelColor(x, y) == QColor(Qt::white);
    }
    QVERIFY(white);
}

void TestMainForm::menuOnEmptyEditor()
{
    form->PopupMenu1Popup();
    for (QAction* item : {form->N1, form->N4, form->N7, form->N14})
        QVERIFY2(!item->isEnabled(), qPrintable(item->text()));
    for (QAction* item : {form->N20, form->N12, form->N28, form->N21->menuAction(), form->N17, form->N19, form->N25})
        QVERIFY2(item->isEnabled(), qPrintable(item->text()));
    QCOMPARE(form->N28->text(), QStringLiteral("すべての半角 ( ) を全角に "));
    QCOMPARE(form->N21->actions().size(), 10);
}

void TestMainForm::menuWithoutSelection()
{
    form->Memo1->setLines({"abc"});
    form->PopupMenu1Popup();
    for (QAction* item : {form->N10, form->N11, form->N2, form->N5, form->N8, form->N15})
        QVERIFY2(!item->isEnabled(), qPrintable(item->text()));
    for (QAction* item : {form->N1, form->N4, form->N7, form->N14})
        QVERIFY2(item->isEnabled(), qPrintable(item->text()));
    form->Memo1->setSelection(0, 2);
    form->PopupMenu1Popup();
    QVERIFY(form->N10->isEnabled());
    QVERIFY(form->N15->isEnabled());
}

void TestMainForm::clearThenUndo()
{
    form->Memo1->setText("a\nb");
    form->N20Click();
    QCOMPARE(form->Memo1->text(), QString());
    QVERIFY(form->SpeedButton4->isEnabled());
    form->SpeedButton4Click();
    QCOMPARE(form->Memo1->text(), QStringLiteral("a\nb"));
    form->Timer1Timer();
    QVERIFY(!form->SpeedButton4->isEnabled());
}

void TestMainForm::pasteThenUndoUsesEditorUndo()
{
    form->Memo1->setText("abc");
    form->Memo1->setSelection(3);
    QApplication::clipboard()->setText("xyz");
    form->N12Click();
    QCOMPARE(form->Memo1->text(), QStringLiteral("abcxyz"));
    QVERIFY(form->Memo1->canUndo());
    form->SpeedButton4Click();
    QCOMPARE(form->Memo1->text(), QStringLiteral("abc"));
    QVERIFY(form->undoFlag);  // the snapshot is still there for a further Undo
}

void TestMainForm::runThenUndo()
{
    form->Memo1->setLines({"ab", "cd"});
    form->BatchRun(RunLines::WorkingCopy, [](QString& line) {
        line = line.toUpper();
        return true;
    });
    QCOMPARE(form->Memo1->lines(), QStringList({"AB", "CD"}));
    QVERIFY(!form->Memo1->canUndo());
    form->SpeedButton4Click();
    QCOMPARE(form->Memo1->lines(), QStringList({"ab", "cd"}));
    form->Timer1Timer();
    QVERIFY(!form->SpeedButton4->isEnabled());
}

void TestMainForm::runStoppedAfterFourthLine_data()
{
    QTest::addColumn<RunLines>("variant");
    QTest::newRow("working copy") << RunLines::WorkingCopy;
    QTest::newRow("in place") << RunLines::InPlace;
}

void TestMainForm::runStoppedAfterFourthLine()
{
    QFETCH(RunLines, variant);
    form->Memo1->setLines(numbered(0, 9));
    int index = 0;
    bool abortEnabled = true;
    form->BatchRun(variant, [&](QString& line) {
        line += u'!';
        if (index++ == 3)  // the press is served in the pumping after this line
            QMetaObject::invokeMethod(form->SpeedButton5, &QToolButton::click, Qt::QueuedConnection);
        abortEnabled = abortEnabled && form->SpeedButton5->isEnabled();
        return true;
    });
    QVERIFY(abortEnabled);
    QCOMPARE(form->Memo1->lines(), QStringList({"0!", "1!", "2!", "3!", "4", "5", "6", "7", "8", "9"}));
    QVERIFY(!form->runFlag);
    QVERIFY(!form->SpeedButton5->isEnabled());
}

void TestMainForm::passedOverLinesAreNotPumped()
{
    form->Memo1->setLines({"a", "b", "c", "d"});
    // An abort is already waiting; only a processed line lets it through.
    QMetaObject::invokeMethod(form->SpeedButton5, &QToolButton::click, Qt::QueuedConnection);
    int index = 0;
    form->BatchRun(RunLines::WorkingCopy, [&](QString& line) {
        line = line.toUpper();
        return index++ == 2;
    });
    QCOMPARE(form->Memo1->lines(), QStringList({"A", "B", "C", "d"}));
}

void TestMainForm::runStartedInsideARunStopsIt()
{
    form->Memo1->setLines(numbered(0, 5));
    int index = 0;
    form->BatchRun(RunLines::InPlace, [&](QString& line) {
        line += u'!';
        if (index++ == 2) {
            QMetaObject::invokeMethod(
                form.get(),
                [this] {
                    form->BatchRun(RunLines::InPlace, [](QString& inner) {
                        inner += u'?';
                        return true;
                    });
                },
                Qt::QueuedConnection);
        }
        return true;
    });
    // The inner run saw the lines done so far and its end stopped the outer run.
    QCOMPARE(form->Memo1->lines(), QStringList({"0!?", "1!?", "2!?", "3?", "4?", "5?"}));
    QVERIFY(!form->runFlag);
}

void TestMainForm::selectionRun_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("result");
    QTest::newRow("blanks around the selection are trimmed") << "x  abc  y" << 1 << 7 << "xABCy";
    QTest::newRow("whole line with its break joins the next") << "abc\ndef" << 0 << 4 << "ABCdef";
    QTest::newRow("two lines") << "ab\ncd\nef" << 0 << 5 << "AB\nCD\nef";
}

void TestMainForm::selectionRun()
{
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, result);
    form->Memo1->setText(text);
    form->Memo1->setSelection(start, length);
    form->BatchRun(RunLines::Selection, [](QString& line) {
        line = line.toUpper();
        return true;
    });
    QCOMPARE(form->Memo1->text(), result);
    form->SpeedButton4Click();
    QCOMPARE(form->Memo1->text(), text);
}

void TestMainForm::ctrlEnterInsertsNoBreak()
{
    form->Memo1->setText("abc");
    form->Memo1->setSelection(1);
    QTest::keyClick(form->Memo1, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(form->Memo1, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(form->Memo1->text(), QStringLiteral("abc"));
    QTest::keyClick(form->Memo1, Qt::Key_Return);
    QCOMPARE(form->Memo1->text(), QStringLiteral("a\nbc"));
    QTest::keyClick(form->Memo1, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(form->Memo1->lines(), QStringList({"a", "", "bc"}));
}

void TestMainForm::positionFromIni_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QPoint>("place");
    QTest::newRow("hexadecimal left") << QByteArray("[RozevUduv]\nLeft=0x64\nTop=30\n") << false << QPoint(100, 30);
    QTest::newRow("no ini file") << QByteArray() << true << QPoint();
    QTest::newRow("garbage values") << QByteArray("[RozevUduv]\nLeft=x\nTop=1.5\n") << true << QPoint();
    QTest::newRow("bare x and a sign before 0x")
        << QByteArray("[RozevUduv]\nLeft=x64\nTop=-0x10\n") << true << QPoint();
}

void TestMainForm::positionFromIni()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, centred);
    QFETCH(QPoint, place);
    form.reset();
    if (!ini.isEmpty()) {
        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }
    form = std::make_unique<TPelkoMainForm>(iniPath());
    if (centred) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QSize outer = form->frameGeometry().size();
        place = QPoint((screen.width() - outer.width()) / 2, (screen.height() - outer.height()) / 2);
    }
    QCOMPARE(form->pos(), place);
}

void TestMainForm::closeSavesPosition()
{
    form->show();
    form->move(123, 45);
    form->close();
    QVERIFY(messages->errors.isEmpty());
    QSettings ini(iniPath(), QSettings::IniFormat);
    QCOMPARE(ini.value("RozevUduv/Left").toInt(), form->pos().x());
    QCOMPARE(ini.value("RozevUduv/Top").toInt(), form->pos().y());
    TPelkoMainForm next(iniPath());
    QCOMPARE(next.pos(), form->pos());
}

void TestMainForm::closeBesideAnUnwritableFolderKeepsAUserCopy()
{
    QFile blocker(dir.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString beside = dir.filePath("blocker/pelko.ini");  // its folder cannot be made
    TPelkoMainForm unwritable(beside);
    unwritable.show();
    unwritable.move(77, 66);
    QVERIFY(unwritable.close());
    QVERIFY(messages->errors.isEmpty());
    QVERIFY(messages->messages.isEmpty());
    QSettings userCopy(config.filePath(QCoreApplication::applicationName() + "/pelko.ini"), QSettings::IniFormat);
    QCOMPARE(userCopy.value("RozevUduv/Left").toInt(), 77);
    TPelkoMainForm next(beside);
    QCOMPARE(next.pos(), QPoint(77, 66));
}

void TestMainForm::closeWithNothingWritable()
{
    QFile blocker(dir.filePath("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_CONFIG_HOME", dir.filePath("blocker/config").toLocal8Bit());
    const QString userCopy = dir.filePath("blocker/config/") + QCoreApplication::applicationName() + "/pelko.ini";
    TPelkoMainForm unwritable(dir.filePath("blocker/pelko.ini"));
    unwritable.show();
    QVERIFY(unwritable.close());
    QCOMPARE(messages->errors.size(), 1);
    QVERIFY2(messages->errors.first().contains(QDir::toNativeSeparators(userCopy)),
             qPrintable(messages->errors.first()));
}

void TestMainForm::commandOutOfMemoryIsReportedInWords()
{
    // What std::bad_alloc says of itself means nothing to a user.
    ReportErrors([] { throw std::bad_alloc(); });
    QCOMPARE(messages->errors, QStringList{"メモリが足りないため中止しました。"});
}

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
