#include "commandfixture.h"

#include <QTest>

#include <memory>

using namespace std::string_literals;
using Writes = std::vector<FakeWrite>;

namespace {
const QString errorMessage = QStringLiteral("エラーのため、更新処理を中止しました．");
const FakeWrite regen{u"Regen", u""};
}  // namespace

class TestAlignTexts : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<CommandFixture> f;

    // A column of `count` texts 10 apart from (0, 0), to be aligned 5 apart.
    std::vector<std::u16string> fetchForStepOfFive(int count)
    {
        const auto h = f->fetchColumn(count);
        f->form.Edit1->setText("0.00");
        f->form.Edit2->setText("-5.00");
        return h;
    }
    void align() { f->form.SpeedButton6Click(); }
    Point placement(const std::u16string& handle) const { return f->drawing.text(handle).placement(); }

private Q_SLOTS:
    void init() { f = std::make_unique<CommandFixture>(); }
    void cleanup() { f.reset(); }

    void thresholds_data();
    void thresholds();
    void moreLinesThanRecords();
    void fewerLinesThanRecords();
    void blankLines();
    void textsWithLineBreaks();
    void errorOnOneTextIsDropped();
    void copyErrorEndsRun();
    void abortStopsRun();
    void nothingToDo_data();
    void nothingToDo();
    void everyAlignmentKeepsItsShape_data();
    void everyAlignmentKeepsItsShape();
    void alignmentChangedSinceTheFetch();
    void otherDrawingIsNotTouched();
    void lockedLayerGetsNoCopies();
    void failedCopyIsErased();
    void failingUpdateIsOnlyARedraw();
    void busyProgramIsWaitedFor();
};

void TestAlignTexts::thresholds_data()
{
    QTest::addColumn<QString>("dX");
    QTest::addColumn<QString>("dY");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<Point>("second");
    QTest::newRow("dX 10") << "10.00"
                           << "0.00" << true << Point{10, 0, 2};
    QTest::newRow("dX 0.1") << "0.1"
                            << "0" << true << Point{0.1, 0, 2};
    QTest::newRow("dY 0.01 reaches the y threshold") << "0.09"
                                                     << "0.01" << true << Point{0.09, 0.01, 2};
    QTest::newRow("both below") << "0.09"
                                << "0.009" << false << Point{3, -7, 2};
    QTest::newRow("dX inf is 0") << "inf"
                                 << "0" << false << Point{3, -7, 2};
    QTest::newRow("dY nan is 0") << "0.05"
                                 << "nan" << false << Point{3, -7, 2};
    QTest::newRow("dY minus inf is 0") << "10"
                                       << "-inf" << true << Point{10, 0, 2};
}

void TestAlignTexts::thresholds()
{
    QFETCH(QString, dX);
    QFETCH(QString, dY);
    QFETCH(bool, moved);
    QFETCH(Point, second);
    // The second text is centred: its alignment point places it, and its z stays.
    const auto h = f->fetch({{u"A", u"0", 0, {0, 0, 0}, {}}, {u"B", u"0", 1, {-7, -7, 2}, {3, -7, 2}}});
    f->form.Edit1->setText(dX);
    f->form.Edit2->setText(dY);

    align();

    QCOMPARE(placement(h[0]), (Point{0, 0, 0}));
    QCOMPARE(placement(h[1]), second);
    QCOMPARE(textList[1].insPt, std::optional<Point>(second));
    QCOMPARE(f->drawing.writes().empty(), !moved);
    QVERIFY(f->messages.messages.isEmpty());
    QCOMPARE(f->windows.foregrounds, std::vector{f->drawing.hwnd()});  // and left there
    QCOMPARE(f->form.Edit1->text(), dX);
    QVERIFY(f->form.AcadRunFlag);
    f->verifyRunEnded();
}

void TestAlignTexts::moreLinesThanRecords()
{
    const auto h = fetchForStepOfFive(3);
    f->form.Memo1->setLines({"A", "B", "C", "", "E"});

    align();

    QCOMPARE(textList.size(), 5);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(placement(h[i]), (Point{0, -5.0 * i, 0}));
        QCOMPARE(f->textOf(h[i]), std::u16string(1, u"ABC"[i]));
    }
    QVERIFY(textList[3].sHnd.isEmpty());
    QCOMPARE(textList[3].insPt, std::optional<Point>(Point{0, -15, 0}));
    const std::u16string created = textList[4].sHnd.toStdU16String();
    QCOMPARE(f->textOf(created), u"E"s);
    QCOMPARE(placement(created), (Point{0, -20, 0}));
    QCOMPARE(f->drawing.textHandles().size(), 4u);
    QVERIFY(std::ranges::find(f->drawing.writes(), regen) == f->drawing.writes().end());
}

void TestAlignTexts::fewerLinesThanRecords()
{
    const auto h = fetchForStepOfFive(5);
    f->form.Memo1->setLines({"A", "B", "C"});

    align();

    QCOMPARE(textList.size(), 5);  // the list is never cut
    QVERIFY(textList[3].sHnd.isEmpty() && textList[4].sHnd.isEmpty());
    QVERIFY(!f->drawing.contains(h[3]) && !f->drawing.contains(h[4]));
    QCOMPARE(f->drawing.writes().back(), regen);
    QCOMPARE(placement(h[2]), (Point{0, -10, 0}));
}

void TestAlignTexts::blankLines()
{
    const auto h = fetchForStepOfFive(3);
    f->form.Memo1->setLines({"A", "", "C"});
    align();
    QVERIFY(!f->drawing.contains(h[1]));
    QVERIFY(textList[1].sHnd.isEmpty());

    // A blank line paired with a record without a text creates nothing.
    align();
    QCOMPARE(f->drawing.textHandles(), (std::vector{h[0], h[2]}));
    QVERIFY(textList[1].sHnd.isEmpty());
    QCOMPARE(textList[1].insPt, std::optional<Point>(Point{0, -5, 0}));
}

// A text holding line breaks keeps its line: left as it is, its string is not written;
// an extra line with a stand-in makes a text with the break itself.
void TestAlignTexts::textsWithLineBreaks()
{
    const auto h = f->fetch(
        {{u"a\nb", u"0", 0, {0, 0, 0}, {}}, {u"c\u2029", u"0", 0, {0, -10, 0}, {}}, {u"d", u"0", 0, {0, -20, 0}, {}}});
    f->form.Edit2->setText("-5.00");
    f->form.Memo1->setLines({"a\u240Ab", "c\u204B", "d", "e\u240Df"});
    align();
    for (const auto& handle : h)
        QVERIFY(std::ranges::find(f->drawing.writes(), FakeWrite{u"SetTextString", handle})
                == f->drawing.writes().end());
    QCOMPARE(f->textOf(h[0]), u"a\nb"s);
    QCOMPARE(f->textOf(h[1]), u"c\u2029"s);
    QCOMPARE(placement(h[2]), (Point{0, -10, 0}));
    QCOMPARE(f->textOf(textList[3].sHnd.toStdU16String()), u"e\rf"s);
    QCOMPARE(textList[3].text, QStringLiteral("e\rf"));
}

void TestAlignTexts::errorOnOneTextIsDropped()
{
    const auto h = fetchForStepOfFive(3);
    f->form.Memo1->setLines({"A", "B", "C"});
    f->drawing.failOn(u"SetTextString", h[1]);

    align();

    QVERIFY(f->messages.messages.isEmpty());
    QCOMPARE(textList[1].insPt, std::optional<Point>(Point{0, -5, 0}));
    QCOMPARE(f->textOf(h[1]), u"L1"s);
    QCOMPARE(f->textOf(h[2]), u"C"s);
    QCOMPARE(placement(h[2]), (Point{0, -10, 0}));
}

void TestAlignTexts::copyErrorEndsRun()
{
    const auto h = fetchForStepOfFive(3);
    f->form.Memo1->setLines({"A", "B", "C", "D", "E"});
    f->drawing.failOn(u"Copy");

    align();

    QCOMPARE(f->messages.messages, QStringList{errorMessage});
    QCOMPARE(placement(h[2]), (Point{0, -10, 0}));
    QCOMPARE(f->textOf(h[2]), u"C"s);
    QCOMPARE(f->drawing.textHandles(), h);
    QCOMPARE(textList.size(), 3);
    QVERIFY(std::ranges::find(f->drawing.writes(), regen) == f->drawing.writes().end());
    f->verifyRunEnded();
}

void TestAlignTexts::abortStopsRun()
{
    const auto h = fetchForStepOfFive(4);
    f->form.Memo1->setLines({"A", "B"});
    QString progress;
    QMetaObject::invokeMethod(
        &f->form,
        [&] {
            progress = f->form.Label2->text();
            f->form.SpeedButton5->click();
        },
        Qt::QueuedConnection);

    align();

    QCOMPARE(progress, QStringLiteral("1 / 2"));
    // Record 0 done; the rest untouched, surplus texts included; the view regenerated.
    QCOMPARE(f->drawing.writes(),
             (Writes{{u"SetInsertionPoint", h[0]}, {u"SetTextString", h[0]}, {u"Update", h[0]}, regen}));
    QCOMPARE(placement(h[1]), (Point{0, -10, 0}));
    QCOMPARE(f->drawing.textHandles(), h);
    QCOMPARE(f->handles(), h);
    f->verifyRunEnded();
}

void TestAlignTexts::nothingToDo_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("one record") << "one";
    QTest::newRow("host stopped") << "stopped";
    QTest::newRow("no connector") << "none";
}

void TestAlignTexts::nothingToDo()
{
    QFETCH(QString, state);
    const auto h = f->fetchColumn(state == "one" ? 1 : 3);
    f->form.Edit2->setText("-5.00");
    f->form.Memo1->setLines({"X", "Y", "Z", "W"});
    f->drawing.setHostRunning(state != "stopped");
    if (state == "none")
        f->form.setHost(nullptr, &f->windows);

    align();

    QVERIFY(f->drawing.writes().empty());
    QCOMPARE(f->handles(), h);
    QVERIFY(f->messages.messages.isEmpty());
    QVERIFY(f->messages.errors.isEmpty());
    QCOMPARE(f->form.AcadRunFlag, state == "one");
    f->verifyRunEnded();
}

void TestAlignTexts::everyAlignmentKeepsItsShape_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << 0;
    QTest::newRow("right") << 2;
    QTest::newRow("aligned") << int(host::acAlignmentAligned);
    QTest::newRow("fit") << int(host::acAlignmentFit);
    QTest::newRow("top left") << 6;
    QTest::newRow("bottom right") << 14;
}

// Texts of every alignment are moved whole, copies included: an Aligned or Fit text keeps
// the length and angle of its baseline.
void TestAlignTexts::everyAlignmentKeepsItsShape()
{
    QFETCH(int, alignment);
    const auto text = [&](const char16_t* string, double y) {
        return FakeText{string, u"0", alignment, {-3, y - 1, 0}, alignment == 0 ? Point{} : Point{5, y, 0}};
    };
    const std::vector<FakeText> fetched{text(u"A", 0), text(u"B", -20)};
    const auto h = f->fetch(fetched);
    f->form.Edit1->setText("0.00");
    f->form.Edit2->setText("-5.00");
    f->form.Memo1->setLines({"A", "B", "C"});

    align();

    QVERIFY(f->messages.messages.isEmpty());
    const Point origin = fetched[0].placement();
    const std::vector<std::u16string> handles{h[0], h[1], textList[2].sHnd.toStdU16String()};
    for (int i = 0; i < 3; ++i) {
        // Each text lands on its grid point moved whole; the copy is one of B (the template).
        const FakeText& before = fetched[i == 0 ? 0 : 1];
        const double dy = origin[1] - 5.0 * i - before.placement()[1];
        const auto moved = [&](const Point& p) { return Point{p[0], p[1] + dy, p[2]}; };
        const FakeText placed = f->drawing.text(handles[size_t(i)]);
        QCOMPARE(placed.alignment, alignment);
        QCOMPARE(placed.insertion, moved(before.insertion));
        if (alignment != 0)
            QCOMPARE(placed.alignmentPoint, moved(before.alignmentPoint));
    }
}

// The user changed a text's justification in the CAD program after the fetch: it is placed
// by the point its alignment now places it by.
void TestAlignTexts::alignmentChangedSinceTheFetch()
{
    const auto h = fetchForStepOfFive(2);
    f->drawing.change(h[1], {u"L1", u"0", 1, {-8, -10, 0}, {2, -10, 0}});

    align();

    const FakeText text = f->drawing.text(h[1]);
    QCOMPARE(text.placement(), (Point{0, -5, 0}));
    QCOMPARE(text.insertion, (Point{-10, -5, 0}));
    QCOMPARE(textList[1].txtAli, 1);
    QVERIFY(f->messages.messages.isEmpty());
}

void TestAlignTexts::otherDrawingIsNotTouched()
{
    const auto h = fetchForStepOfFive(3);
    f->drawing.openDrawing({});
    for (const char16_t* string : {u"x", u"y", u"z"})
        f->drawing.addText(string, {100, 100, 0});
    f->form.Memo1->setLines({"A", "", "C", "D"});

    align();

    QCOMPARE(f->messages.messages, QStringList{"取得した図面と現在の図面が違うため、処理を中止しました．"});
    QVERIFY(f->drawing.writes().empty());
    QCOMPARE(f->drawing.text(h[1]).text, u"y"s);
    QCOMPARE(f->handles(), h);
    QCOMPARE(f->windows.foregrounds, std::vector<host::WindowId>{});
    f->verifyRunEnded();
}

void TestAlignTexts::lockedLayerGetsNoCopies()
{
    const auto h = f->fetch({{u"A", u"LOCKED", 0, {0, 0, 0}, {}}, {u"B", u"LOCKED", 0, {0, -10, 0}, {}}});
    f->form.Edit1->setText("0.00");
    f->form.Edit2->setText("-10.00");
    f->drawing.lockLayer(u"LOCKED");
    f->form.Memo1->setLines({"A", "B", "C", "", "E"});

    align();

    QCOMPARE(f->drawing.textHandles(), h);
    QCOMPARE(f->messages.messages,
             QStringList{"コピー元の TEXT の画層がロックされているため、2 行を書き込みませんでした．"});
    QCOMPARE(textList.size(), 5);
    QVERIFY(textList[4].sHnd.isEmpty());
    QCOMPARE(textList[4].insPt, std::optional<Point>(Point{0, -40, 0}));
}

void TestAlignTexts::failedCopyIsErased()
{
    const auto h = fetchForStepOfFive(2);
    f->drawing.failOn(u"SetTextString");
    f->form.Memo1->setLines({"L0", "L1", "X"});

    align();

    QCOMPARE(f->messages.messages, QStringList{errorMessage});
    QCOMPARE(f->drawing.textHandles(), h);
    f->verifyRunEnded();
}

// Update only redraws: a program that refuses it has the view regenerated once instead.
void TestAlignTexts::failingUpdateIsOnlyARedraw()
{
    const auto h = fetchForStepOfFive(2);
    f->drawing.failOn(u"Update");
    f->form.Memo1->setLines({"X", "Y", "Z"});

    align();

    QVERIFY(f->messages.messages.isEmpty());
    QCOMPARE(f->textOf(h[1]), u"Y"s);
    QCOMPARE(textList.size(), 3);
    QCOMPARE(f->drawing.text(textList[2].sHnd.toStdU16String()).placement(), (Point{0, -10, 0}));
    QCOMPARE(f->drawing.writes().back(), regen);
    QCOMPARE(std::ranges::count(f->drawing.writes(), regen), 1);
    f->verifyRunEnded();
}

void TestAlignTexts::busyProgramIsWaitedFor()
{
    const auto h = fetchForStepOfFive(2);
    f->drawing.stayBusyFor(2);
    f->drawing.rejectCalls(3);

    align();

    QCOMPARE(f->drawing.busyPollsLeft(), 0);
    QCOMPARE(f->drawing.rejectedCalls(), 3);
    QCOMPARE(placement(h[1]), (Point{0, -5, 0}));
    QVERIFY(f->messages.messages.isEmpty());
}

QTEST_MAIN(TestAlignTexts)
#include "tst_aligntexts.moc"
