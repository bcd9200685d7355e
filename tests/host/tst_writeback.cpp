/*
 * Tests how edited lines go back from the form's editor into the drawing. A fetch fills the shared
 * textList with one record per text and shows one line for each; update() then compares lines with
 * records. A changed line rewrites its text, a blank or missing one deletes it, and lines beyond
 * the records become copies placed one dX, dY step further each. The tests therefore fetch first,
 * edit the lines next and run last, then check the drawing's recorded writes, the records and the
 * messages shown.
 */
#include "commandfixture.h"

#include <QTest>

#include <memory>

using namespace std::string_literals;
using Writes = std::vector<FakeWrite>;

namespace {
const QString errorMessage = QStringLiteral("エラーのため、更新を中止しました．");
const QString zeroMessage = QStringLiteral("dX, dY が 0 のため、追加を中止しました．");
// Closes the expected writes of a run, including one ended early by an error or by the user. Runs
// that never start have no Regen.
const FakeWrite regen{u"Regen", u""};
}  // namespace

class TestWriteBack : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<CommandFixture> f;

    // Replaces the whole editor content, so a line left out at the end is a deleted line.
    void setLines(const QStringList& lines) { f->form.Memo1->setLines(lines); }
    // Calls the handler itself, without going through the button and its enabled state.
    void update() { f->form.SpeedButton2Click(); }

private Q_SLOTS:
    // Qt Test calls init and cleanup around every data row as well, so each row has its own form
    // and drawing.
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
};

void TestWriteBack::changedLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("written");
    QTest::newRow("changed") << "X" << true;
    QTest::newRow("trailing spaces kept") << "L1  " << true;
    // Only ordinary spaces and tabs make a line blank. U+3000 is written as text, where blank
    // lines would delete it.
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
    QTest::newRow("line feed") << "a\nb" << "a\u240Ab";
    QTest::newRow("carriage return") << "a\rb" << "a\u240Db";
    QTest::newRow("CR LF") << "a\r\nb" << "a\u240D\u240Ab";
    QTest::newRow("line separator") << "a\u2028b" << "a\u2424b";
    QTest::newRow("paragraph separator") << "\u2029b" << "\u204Bb";
    // A text may already hold U+240A. It then looks the same as a line feed in the editor.
    QTest::newRow("stand-in itself") << "\u240A\nb" << "\u240A\u240Ab";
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

    // Without this the second run's list would start with the Regen of the first.
    f->drawing.clearWrites();
    // For the last row the edited line is two U+240A, then "b!". Both go back as line feeds,
    // although the first was a real U+240A in the drawing.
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
    // A and C differ in layer and alignment, so the refilled text shows which of its properties
    // came from which neighbour.
    const auto h = f->fetch({{u"A", u"表題", 0, {0, 0, 0}, {}},
                             {u"B", u"0", 0, {0, -10, 0}, {}},
                             {u"C", u"0", 1, {-10, -20, 0}, {0, -20, 0}}});
    setLines({"A", blank, "C"});
    update();
    QCOMPARE(f->drawing.writes(), (Writes{{u"Delete", h[1]}, regen}));
    // The record outlives its text: it loses the handle but keeps the point, which is what lets
    // the line be filled again at the same place.
    QVERIFY(textList[1].sHnd.isEmpty());
    QCOMPARE(textList[1].insPt, std::optional<Point>(Point{0, -10, 0}));

    // Filled again: a copy of the template (the text of line 0) takes the
    // record's point and the last record's alignment.
    setLines({"A", "N", "C"});
    update();
    const std::u16string created = textList[1].sHnd.toStdU16String();
    // The refilled line gets a new entity; the deleted handle is not brought back.
    QVERIFY(!created.empty() && created != h[1]);
    const FakeText text = f->drawing.text(created);
    QCOMPARE(text.text, u"N"s);
    // B had alignment 0 and layer "0". The new text has C's alignment 1 and A's layer, and the
    // record is brought into line with both.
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
    // The records without a line are handled in list order, each text deleted once, with a single
    // Regen at the end.
    QCOMPARE(f->drawing.writes(), (Writes{{u"Delete", h[2]}, {u"Delete", h[3]}, regen}));
    QCOMPARE(f->handles(), (std::vector{h[0], h[1]}));
}

void TestWriteBack::extraLines_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::newRow("three lines") << QStringList{"X", "Y", "Z"};
    // The blank line creates no text but still takes up a step, so that Z keeps the place its line
    // number gives it.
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

    // The list grows by every extra line, blank ones included.
    QCOMPARE(textList.size(), 2 + extra.size());
    for (int k = 0; k < extra.size(); ++k) {
        const Pelko& record = textList[2 + k];
        // With a step of -5 from y = -10 the three lines stand at -15, -20 and -25. In the row
        // with the blank middle line, Z is still at -25.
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
    // Two fetched texts plus the non-blank extras: 2 + 3 - 1 = 4 for the blank middle line.
    QCOMPARE(f->drawing.textHandles().size(), size_t(2 + extra.size() - extra.count(QString())));
    QVERIFY(f->messages.messages.isEmpty());
}

void TestWriteBack::extraLinesWithoutStep_data()
{
    QTest::addColumn<QString>("dX");
    QTest::addColumn<QString>("dY");
    QTest::newRow("both 0.00") << "0.00" << "0.00";
    QTest::newRow("no numbers") << "abc" << "";
    // A step under 0.001 in size counts as zero, whatever its sign. As both fields are that small,
    // the extra line would land on the last text.
    QTest::newRow("below 0.001") << "0.0009" << "-0.0009";
    QTest::newRow("nan and inf") << "nan" << "inf";
    QTest::newRow("minus inf and NaN") << "-inf" << "NaN";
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
    setLines({"X", "Y", "Z"});
    f->drawing.clearWrites();

    update();

    // A new text is a copy of an existing one. With no text left to serve as template, neither the
    // emptied records nor the extra line can be filled, and the run ends without a message.
    QCOMPARE(f->drawing.writes(), Writes{regen});
    QVERIFY(f->drawing.textHandles().empty());
    QVERIFY(f->messages.messages.isEmpty());
    QCOMPARE(textList.size(), 2);
}

void TestWriteBack::erasedTextEndsRun()
{
    const auto h = f->fetchColumn(3);
    // Erased behind the form's back: record 1 still holds the handle, so the run only notices when
    // it gets there.
    f->drawing.erase(h[1]);
    setLines({"X", "Y", "Z"});

    update();

    QCOMPARE(f->messages.messages, QStringList{errorMessage});
    // X was written before the error and stays, Z is never reached, and the Regen still follows.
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
    // Queued, so the lambda does not run here but when update() lets events through. A direct call
    // would click before the run had begun.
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

    // The total counts the editor's data lines, five records and one extra, not just the records.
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
    // Bait for a fetch: if one started during the run, this text would enter the list and the
    // editor.
    f->drawing.scriptPick({other});
    QMetaObject::invokeMethod(
        &f->form,
        [&] {
            // Tries the commands by button, by handler and by keyboard, since blocking only the
            // buttons would leave the other two ways open.
            f->form.SpeedButton1->click();
            f->form.SpeedButton6Click();
            f->form.SpeedButton2Click();
            QTest::keyClick(f->form.Memo1, Qt::Key_Return, Qt::ControlModifier);
        },
        Qt::QueuedConnection);

    update();

    QCOMPARE(f->handles(), h);
    QCOMPARE(f->form.Memo1->lines(), QStringList({"X", "L1", "L2"}));
    // A nested update would show here as a second Regen.
    QCOMPARE(f->drawing.writes(), (Writes{{u"SetTextString", h[0]}, regen}));
    // No selection set was even created, so the fetch was turned away before it touched the
    // drawing.
    QVERIFY(f->drawing.selectionSetNames().empty());
    QVERIFY(f->messages.messages.isEmpty());
    f->verifyRunEnded();
}

void TestWriteBack::ctrlEnterWithEmptyList()
{
    // With nothing fetched the button is disabled, but Ctrl+Enter still starts a run.
    QVERIFY(!f->form.SpeedButton2->isEnabled());
    setLines({"a", "b"});
    QTest::keyClick(f->form.Memo1, Qt::Key_Return, Qt::ControlModifier);
    // The run has no records and no template, so the typed lines create nothing and stay in the
    // editor.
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
    // The host stops only after the fetch, so the records hold handles that the run can no longer
    // use.
    f->drawing.setHostRunning(state != "stopped");
    if (state == "none")
        f->form.hostConnector = nullptr;

    update();

    // Not even a Regen: these cases return before the drawing is touched, and do so silently.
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
        // Selecting everything first makes the typed keys replace the field's old value instead of
        // adding to it.
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    setLines({"L0", "L1", "extra"});
    QTest::keyClick(f->form.Memo1, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(f->messages.messages, QStringList{zeroMessage});
    QCOMPARE(f->drawing.textHandles(), h);
    f->verifyRunEnded();

    // Only dY is corrected. The first run left the list at two records, so "extra" is still a new
    // line, placed at -10 - 5 = -15.
    f->form.Edit2->selectAll();
    QTest::keyClicks(f->form.Edit2, "-5");
    QTest::keyClick(f->form.Memo1, Qt::Key_Return, Qt::ControlModifier);
    const std::u16string created = textList[2].sHnd.toStdU16String();
    QCOMPARE(f->drawing.text(created).placement(), (Point{0, -15, 0}));  // dX "nan" is 0
}

// The form is made of widgets, so this test needs the full application object.
QTEST_MAIN(TestWriteBack)
#include "tst_writeback.moc"
