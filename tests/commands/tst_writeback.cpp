#include "commandfixture.h"

#include <QTest>

#include <memory>

using namespace std::string_literals;
using Writes = std::vector<FakeWrite>;

namespace {
const QString errorMessage = QStringLiteral("エラーのため、更新を中止しました．");
const QString zeroMessage = QStringLiteral("dX, dY が 0 のため、追加を中止しました．");
const FakeWrite regen{u"Regen", u""};
}  // namespace

class TestWriteBack : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<CommandFixture> f;

    void setLines(const QStringList& lines) { f->form.Memo1->setLines(lines); }
    void update() { f->form.SpeedButton2Click(); }

private Q_SLOTS:
    void init() { f = std::make_unique<CommandFixture>(); }
    void cleanup() { f.reset(); }

    void changedLine_data();
    void changedLine();
    void lineBreaksInTexts_data();
    void lineBreaksInTexts();
    void blankedLineThenRefilled_data();
    void blankedLineThenRefilled();
    void deletedLastLines();
    void extraLines_data();
    void extraLines();
    void extraLinesWithoutStep_data();
    void extraLinesWithoutStep();
    void noTextLeftToCopy();
    void erasedTextEndsRun();
    void abortStopsRun();
    void hostCommandsIgnoredDuringRun();
    void ctrlEnterWithEmptyList();
    void typedNonFiniteStepCountsAsZero();
    void nothingToDo_data();
    void nothingToDo();
    void extraLinesKeepTheTemplatesShape_data();
    void extraLinesKeepTheTemplatesShape();
    void otherDrawingIsNotTouched();
    void untiedListAsksForAFetch();
    void lockedLayerGetsNoCopies();
    void failedCopyIsErased();
    void busyProgramIsWaitedFor();
    void busyProgramBeyondTheLimit();
};

void TestWriteBack::changedLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("written");
    QTest::newRow("changed") << "X" << true;
    QTest::newRow("trailing spaces kept") << "L1  " << true;
    QTest::newRow("ideographic space is content") << "\u3000" << true;
    QTest::newRow("unchanged") << "L1" << false;
}

void TestWriteBack::changedLine()
{
    QFETCH(QString, line);
    QFETCH(bool, written);
    const auto h = f->fetchColumn(3);
    setLines({"L0", line, "L2"});

    update();

    Writes expected;
    if (written)
        expected.push_back({u"SetTextString", h[1]});
    expected.push_back(regen);
    QCOMPARE(f->drawing.writes(), expected);
    QCOMPARE(f->textOf(h[1]), line.toStdU16String());
    QCOMPARE(f->handles(), h);
    QVERIFY(f->form.AcadRunFlag);
    QVERIFY(f->messages.messages.isEmpty());
    f->verifyRunEnded();
}

void TestWriteBack::lineBreaksInTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");  // as the editor shows it
    QTest::newRow("line feed") << "a\nb"
                               << "a\u240Ab";
    QTest::newRow("carriage return") << "a\rb"
                                     << "a\u240Db";
    QTest::newRow("CR LF") << "a\r\nb"
                           << "a\u240D\u240Ab";
    QTest::newRow("line separator") << "a\u2028b"
                                    << "a\u2424b";
    QTest::newRow("paragraph separator") << "\u2029b"
                                         << "\u204Bb";
    QTest::newRow("stand-in itself") << "\u240A\nb"
                                     << "\u240A\u240Ab";
}

// A text holding a line break stays one editor line, so that every later text keeps its
// line; left as it is, nothing is written back; edited, its breaks go back as they were.
void TestWriteBack::lineBreaksInTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    const auto h = f->fetch({{u"L0", u"0", 0, {0, 0, 0}, {}},
                             {text.toStdU16String(), u"0", 0, {0, -10, 0}, {}},
                             {u"L2", u"0", 0, {0, -20, 0}, {}}});
    QCOMPARE(f->form.Memo1->lines(), (QStringList{"L0", line, "L2"}));

    update();
    QCOMPARE(f->drawing.writes(), Writes{regen});
    QCOMPARE(f->textOf(h[1]), text.toStdU16String());
    QCOMPARE(f->textOf(h[2]), u"L2"s);
    QCOMPARE(f->handles(), h);

    f->drawing.clearWrites();
    setLines({"L0", line + u'!', "L2"});
    update();
    QCOMPARE(f->drawing.writes(), (Writes{{u"SetTextString", h[1]}, regen}));
    if (text.contains(u'\u240A'))  // a stand-in typed or fetched reads as what it stands for
        text.replace(u'\u240A', u'\n');
    QCOMPARE(f->textOf(h[1]), (text + u'!').toStdU16String());
}

void TestWriteBack::blankedLineThenRefilled_data()
{
    QTest::addColumn<QString>("blank");
    QTest::newRow("empty") << "";
    QTest::newRow("spaces and a tab") << "  \t ";
}

void TestWriteBack::blankedLineThenRefilled()
{
    QFETCH(QString, blank);
    const auto h = f->fetch({{u"A", u"表題", 0, {0, 0, 0}, {}},
                             {u"B", u"0", 0, {0, -10, 0}, {}},
                             {u"C", u"0", 1, {-10, -20, 0}, {0, -20, 0}}});
    setLines({"A", blank, "C"});
    update();
    QCOMPARE(f->drawing.writes(), (Writes{{u"Delete", h[1]}, regen}));
    QVERIFY(textList[1].sHnd.isEmpty());
    QCOMPARE(textList[1].insPt, std::optional<Point>(Point{0, -10, 0}));

    // Filled again: a copy of the template (the text of line 0) takes the
    // record's point and the last record's alignment.
    setLines({"A", "N", "C"});
    update();
    const std::u16string created = textList[1].sHnd.toStdU16String();
    QVERIFY(!created.empty() && created != h[1]);
    const FakeText text = f->drawing.text(created);
    QCOMPARE(text.text, u"N"s);
    QCOMPARE(text.alignment, 1);
    QCOMPARE(text.placement(), (Point{0, -10, 0}));
    QCOMPARE(text.layer, u"表題"s);
    QCOMPARE(textList[1].txtAli, 1);
    QCOMPARE(textList[1].lay, QStringLiteral("表題"));
    QCOMPARE(f->drawing.textHandles().size(), 3u);
}

void TestWriteBack::deletedLastLines()
{
    const auto h = f->fetchColumn(4);
    setLines({"L0", "L1"});
    update();
    QCOMPARE(f->drawing.writes(), (Writes{{u"Delete", h[2]}, {u"Delete", h[3]}, regen}));
    QCOMPARE(f->handles(), (std::vector{h[0], h[1]}));
}

void TestWriteBack::extraLines_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::newRow("three lines") << QStringList{"X", "Y", "Z"};
    QTest::newRow("blank middle line") << QStringList{"X", "", "Z"};
}

void TestWriteBack::extraLines()
{
    QFETCH(QStringList, extra);
    const auto h = f->fetchColumn(2);  // the last record stands at (0, -10)
    f->form.Edit1->setText("0.00");
    f->form.Edit2->setText("-5.00");
    setLines(QStringList{"L0", "L1"} + extra);

    update();

    QCOMPARE(textList.size(), 2 + extra.size());
    for (int k = 0; k < extra.size(); ++k) {
        const Pelko& record = textList[2 + k];
        const Point expected{0, -10 - 5.0 * (k + 1), 0};
        QCOMPARE(record.insPt, std::optional<Point>(expected));
        QCOMPARE(record.sHnd.isEmpty(), extra[k].isEmpty());
        if (extra[k].isEmpty())
            continue;
        const FakeText text = f->drawing.text(record.sHnd.toStdU16String());
        QCOMPARE(text.text, extra[k].toStdU16String());
        QCOMPARE(text.placement(), expected);
        QCOMPARE(record.text, extra[k]);
    }
    QCOMPARE(f->drawing.textHandles().size(), size_t(2 + extra.size() - extra.count(QString())));
    QVERIFY(f->messages.messages.isEmpty());
}

void TestWriteBack::extraLinesWithoutStep_data()
{
    QTest::addColumn<QString>("dX");
    QTest::addColumn<QString>("dY");
    QTest::newRow("both 0.00") << "0.00"
                               << "0.00";
    QTest::newRow("no numbers") << "abc"
                                << "";
    QTest::newRow("below 0.001") << "0.0009"
                                 << "-0.0009";
    QTest::newRow("nan and inf") << "nan"
                                 << "inf";
    QTest::newRow("minus inf and NaN") << "-inf"
                                       << "NaN";
}

void TestWriteBack::extraLinesWithoutStep()
{
    QFETCH(QString, dX);
    QFETCH(QString, dY);
    const auto h = f->fetchColumn(2);
    f->form.Edit1->setText(dX);
    f->form.Edit2->setText(dY);
    setLines({"X", "L1", "extra"});

    update();

    QCOMPARE(f->messages.messages, QStringList{zeroMessage});
    QCOMPARE(f->textOf(h[0]), u"X"s);  // the record pass stands
    QCOMPARE(f->drawing.textHandles(), h);
    QCOMPARE(f->handles(), h);  // the list is never lengthened
    f->verifyRunEnded();
}

void TestWriteBack::noTextLeftToCopy()
{
    f->fetchColumn(2);
    setLines({"", "", "Z"});
    update();  // both texts deleted; their records stay without handles
    QCOMPARE(f->messages.messages,
             QStringList{"コピー元にできる TEXT が図面に残っていないため、1 行を書き込みませんでした．[取得]で TEXT "
                         "を選び直してください．"});
    setLines({"X", "Y", "Z"});
    f->drawing.clearWrites();
    f->messages.messages.clear();

    update();

    QCOMPARE(f->drawing.writes(), Writes{regen});
    QVERIFY(f->drawing.textHandles().empty());
    // The three lines could not be written: the user is told how many.
    QCOMPARE(f->messages.messages,
             QStringList{"コピー元にできる TEXT が図面に残っていないため、3 行を書き込みませんでした．[取得]で TEXT "
                         "を選び直してください．"});
    QCOMPARE(textList.size(), 2);
}

void TestWriteBack::erasedTextEndsRun()
{
    const auto h = f->fetchColumn(3);
    f->drawing.erase(h[1]);
    setLines({"X", "Y", "Z"});

    update();

    QCOMPARE(f->messages.messages, QStringList{errorMessage});
    QCOMPARE(f->drawing.writes(), (Writes{{u"SetTextString", h[0]}, regen}));
    QCOMPARE(f->textOf(h[2]), u"L2"s);
    QCOMPARE(textList.size(), 3);
    f->verifyRunEnded();
}

void TestWriteBack::abortStopsRun()
{
    const auto h = f->fetchColumn(5);
    setLines({"A", "B", "C", "D", "E", "extra"});
    // Served in the events that run after the first record.
    QString progress;
    bool runShown = false;
    QMetaObject::invokeMethod(
        &f->form,
        [&] {
            progress = f->form.Label2->text();
            runShown = !f->form.Label2->isHidden() && f->form.SpeedButton3->isHidden()
                && f->form.SpeedButton5->isEnabled() && f->form.runFlag;
            f->form.SpeedButton5->click();
        },
        Qt::QueuedConnection);

    update();

    QCOMPARE(progress, QStringLiteral("1 / 6"));
    QVERIFY(runShown);
    QCOMPARE(f->drawing.writes(), (Writes{{u"SetTextString", h[0]}, regen}));
    QCOMPARE(f->textOf(h[1]), u"L1"s);
    QCOMPARE(f->drawing.textHandles(), h);
    QCOMPARE(f->handles(), h);  // not lengthened to the six data lines
    QVERIFY(f->messages.messages.isEmpty());
    f->verifyRunEnded();
}

void TestWriteBack::hostCommandsIgnoredDuringRun()
{
    const auto h = f->fetchColumn(3);
    setLines({"X", "L1", "L2"});
    const auto other = f->drawing.addText(u"other", {50, 50, 0});
    f->drawing.scriptPick({other});
    QMetaObject::invokeMethod(
        &f->form,
        [&] {
            f->form.SpeedButton1->click();
            f->form.SpeedButton6Click();
            f->form.SpeedButton2Click();
            QTest::keyClick(f->form.Memo1, Qt::Key_Return, Qt::ControlModifier);
        },
        Qt::QueuedConnection);

    update();

    QCOMPARE(f->handles(), h);
    QCOMPARE(f->form.Memo1->lines(), QStringList({"X", "L1", "L2"}));
    QCOMPARE(f->drawing.writes(), (Writes{{u"SetTextString", h[0]}, regen}));
    QVERIFY(f->drawing.selectionSetNames().empty());
    QVERIFY(f->messages.messages.isEmpty());
    f->verifyRunEnded();
}

void TestWriteBack::ctrlEnterWithEmptyList()
{
    QVERIFY(!f->form.SpeedButton2->isEnabled());
    setLines({"a", "b"});
    QTest::keyClick(f->form.Memo1, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(f->drawing.writes(), Writes{regen});
    QVERIFY(f->drawing.textHandles().empty());
    QVERIFY(textList.isEmpty());
    QCOMPARE(f->form.Memo1->lines(), QStringList({"a", "b"}));
    QCOMPARE(f->windows.foregrounds, std::vector{f->mainWindow()});
    f->verifyRunEnded();
}

void TestWriteBack::nothingToDo_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("empty editor") << "empty";
    QTest::newRow("host stopped") << "stopped";
    QTest::newRow("no connector") << "none";
}

void TestWriteBack::nothingToDo()
{
    QFETCH(QString, state);
    const auto h = f->fetchColumn(2);
    setLines(state == "empty" ? QStringList{} : QStringList{"X", "Y", "Z"});
    f->drawing.setHostRunning(state != "stopped");
    if (state == "none")
        f->form.hostConnector = nullptr;

    update();

    QVERIFY(f->drawing.writes().empty());
    QCOMPARE(f->handles(), h);
    QVERIFY(f->messages.messages.isEmpty());
    QVERIFY(f->messages.errors.isEmpty());
    QVERIFY(!f->form.AcadRunFlag);
}

// Typed into the real fields and run by Ctrl+Enter: no stray copy, no error.
void TestWriteBack::typedNonFiniteStepCountsAsZero()
{
    const auto h = f->fetchColumn(2);
    f->form.show();
    for (auto [field, text] : {std::pair{f->form.Edit1, "nan"}, std::pair{f->form.Edit2, "inf"}}) {
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    setLines({"L0", "L1", "extra"});
    QTest::keyClick(f->form.Memo1, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(f->messages.messages, QStringList{zeroMessage});
    QCOMPARE(f->drawing.textHandles(), h);
    f->verifyRunEnded();

    f->form.Edit2->selectAll();
    QTest::keyClicks(f->form.Edit2, "-5");
    QTest::keyClick(f->form.Memo1, Qt::Key_Return, Qt::ControlModifier);
    const std::u16string created = textList[2].sHnd.toStdU16String();
    QCOMPARE(f->drawing.text(created).placement(), (Point{0, -15, 0}));  // dX "nan" is 0
}

void TestWriteBack::extraLinesKeepTheTemplatesShape_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << 0;
    QTest::newRow("centre") << 1;
    QTest::newRow("aligned") << int(host::acAlignmentAligned);
    QTest::newRow("middle") << 4;
    QTest::newRow("fit") << int(host::acAlignmentFit);
    QTest::newRow("middle centre") << 10;
}

// Each new text is the template moved by one step: an Aligned or Fit template's
// baseline keeps its length and angle, whichever point the program computes.
void TestWriteBack::extraLinesKeepTheTemplatesShape()
{
    QFETCH(int, alignment);
    const FakeText model{u"L1", u"0", alignment, {-4, -10, 0}, alignment == 0 ? Point{} : Point{6, -7, 0}};
    f->fetch({{u"L0", u"0", 0, {0, 0, 0}, {}}, model});
    f->form.Edit1->setText("0.00");
    f->form.Edit2->setText("-5.00");
    setLines({"L0", "L1", "X", "Y"});

    update();

    QVERIFY(f->messages.messages.isEmpty());
    QCOMPARE(textList.size(), 4);
    for (int k = 1; k <= 2; ++k) {
        const FakeText text = f->drawing.text(textList[1 + k].sHnd.toStdU16String());
        const Point offset{0, -5.0 * k, 0};
        const auto moved = [&](const Point& p) { return Point{p[0] + offset[0], p[1] + offset[1], p[2]}; };
        QCOMPARE(text.alignment, alignment);
        QCOMPARE(text.insertion, moved(model.insertion));
        if (alignment != 0)
            QCOMPARE(text.alignmentPoint, moved(model.alignmentPoint));
        QCOMPARE(textList[1 + k].insPt, std::optional<Point>(text.placement()));
    }
}

// Handles repeat between drawings: the records of one drawing would name texts of another.
void TestWriteBack::otherDrawingIsNotTouched()
{
    const auto h = f->fetchColumn(2);
    f->drawing.openDrawing(u"C:\\drawings\\other.dwg");
    const auto other = f->drawing.addText(u"other", {0, 0, 0});
    QCOMPARE(other, h[0]);  // the same handle, another text
    setLines({"X", "", "Z"});

    update();

    QCOMPARE(f->messages.messages, QStringList{"取得した図面と現在の図面が違うため、処理を中止しました．"});
    QVERIFY(f->drawing.writes().empty());
    QCOMPARE(f->textOf(other), u"other"s);
    QCOMPARE(f->handles(), h);
    QVERIFY(!f->form.AcadRunFlag);
    f->verifyRunEnded();

    // Back in the drawing of the fetch, the update goes ahead.
    f->drawing.activateDrawing(0);
    f->messages.messages.clear();
    update();
    QVERIFY(f->messages.messages.isEmpty());
    QCOMPARE(f->textOf(h[0]), u"X"s);
}

void TestWriteBack::untiedListAsksForAFetch()
{
    const auto h = f->fetchColumn(2);
    f->form.untieTextList();  // as when another drawing is opened in the drawing window
    setLines({"X", "Y"});

    QTest::keyClick(f->form.Memo1, Qt::Key_Return, Qt::ControlModifier);

    QCOMPARE(f->messages.messages,
             QStringList{
                 "行と図面の TEXT の対応がなくなったため、処理を中止しました．[取得]で TEXT を選び直してください．"});
    QVERIFY(f->drawing.writes().empty());
    QCOMPARE(f->textOf(h[0]), u"L0"s);

    f->messages.messages.clear();
    f->fetchColumn(1);
    setLines({"X"});
    update();
    QVERIFY(f->messages.messages.isEmpty());
    QCOMPARE(f->textOf(f->handles()[0]), u"X"s);
}

// A copy would land on the template's locked layer, where it could neither be set up nor
// erased again: no copy is made, and the user is told which lines were not written.
void TestWriteBack::lockedLayerGetsNoCopies()
{
    const auto h = f->fetch({{u"A", u"LOCKED", 0, {0, 0, 0}, {}}, {u"B", u"LOCKED", 0, {0, -10, 0}, {}}});
    f->form.Edit1->setText("0.00");
    f->form.Edit2->setText("-5.00");
    f->drawing.lockLayer(u"LOCKED");
    setLines({"A", "B", "X", "Y"});
    const QStringList notWritten{"コピー元の TEXT の画層がロックされているため、2 行を書き込みませんでした．"};

    update();  // the extra lines
    QCOMPARE(f->drawing.writes(), Writes{regen});
    QCOMPARE(f->drawing.textHandles(), h);
    QCOMPARE(f->messages.messages, notWritten);
    // Their records keep the points, for an update once the layer is unlocked.
    QCOMPARE(textList.size(), 4);
    QCOMPARE(textList[3].insPt, std::optional<Point>(Point{0, -20, 0}));

    f->messages.messages.clear();
    f->drawing.clearWrites();
    update();  // the same lines, now records without texts
    QCOMPARE(f->drawing.writes(), Writes{regen});
    QCOMPARE(f->messages.messages, notWritten);

    f->drawing.lockLayer(u"LOCKED", false);
    f->messages.messages.clear();
    update();
    QVERIFY(f->messages.messages.isEmpty());
    QCOMPARE(f->drawing.textHandles().size(), 4u);
    QCOMPARE(f->drawing.text(textList[3].sHnd.toStdU16String()).placement(), (Point{0, -20, 0}));
}

// A copy whose set-up fails is erased before the run ends: no duplicate of the template.
void TestWriteBack::failedCopyIsErased()
{
    const auto h = f->fetchColumn(2);
    f->form.Edit1->setText("0.00");
    f->form.Edit2->setText("-5.00");
    f->drawing.failOn(u"SetTextString");
    setLines({"L0", "L1", "X"});

    update();

    QCOMPARE(f->messages.messages, QStringList{errorMessage});
    QCOMPARE(f->drawing.textHandles(), h);
    QCOMPARE(f->handles(), h);
    f->verifyRunEnded();
}

// A busy program is waited for until it is idle, then through the calls it turns away.
void TestWriteBack::busyProgramIsWaitedFor()
{
    const auto h = f->fetchColumn(2);
    setLines({"X", "Y"});
    f->drawing.stayBusyFor(3);
    f->drawing.rejectCalls(4);

    update();

    QCOMPARE(f->drawing.busyPollsLeft(), 0);
    QCOMPARE(f->drawing.rejectedCalls(), 4);
    QCOMPARE(f->textOf(h[0]), u"X"s);
    QCOMPARE(f->textOf(h[1]), u"Y"s);
    QVERIFY(f->messages.messages.isEmpty());
    QVERIFY(f->messages.errors.isEmpty());
}

void TestWriteBack::busyProgramBeyondTheLimit()
{
    const auto h = f->fetchColumn(2);
    setLines({"X", "Y"});
    host::busyWaiting().limit = std::chrono::milliseconds(50);
    f->drawing.stayBusyFor(1000000);

    update();

    QCOMPARE(f->messages.errors.size(), 1);
    QVERIFY2(f->messages.errors[0].startsWith("CAD プログラムが応答しません。"), qPrintable(f->messages.errors[0]));
    QVERIFY(f->drawing.writes().empty());
    QCOMPARE(f->textOf(h[0]), u"L0"s);
    QVERIFY(!f->form.AcadRunFlag);
    f->verifyRunEnded();
}

QTEST_MAIN(TestWriteBack)
#include "tst_writeback.moc"
