#include "commandfixture.h"

#include <QGuiApplication>
#include <QTest>

#include <memory>

using namespace std::string_literals;
using Points = QList<Point>;

namespace {
const QString zeroMessage = QStringLiteral(
    "dX, dY が 0 です．\rdX, dY の値を設定するか、[取得]で複数の TEXT を選択してください．");

QColor textColour(const QLineEdit* edit)
{
    return edit->palette().color(QPalette::Text);
}
}  // namespace

class TestFetchTexts : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<CommandFixture> f;

    // What a fetch must leave alone when it picks nothing or fails.
    struct Shown {
        QStringList lines;
        std::vector<std::u16string> handles;
        QString dX, dY;
        bool update, align;
        bool operator==(const Shown&) const = default;
    };
    Shown shown() const
    {
        return {f->form.Memo1->lines(),
                f->handles(),
                f->form.Edit1->text(),
                f->form.Edit2->text(),
                f->form.SpeedButton2->isEnabled(),
                f->form.SpeedButton6->isEnabled()};
    }

private Q_SLOTS:
    void init() { f = std::make_unique<CommandFixture>(); }
    void cleanup() { f.reset(); }

    void proposesSpacing_data();
    void proposesSpacing();
    void ordersByPosition();
    void textsWithLineBreaksStayOneLine();
    void decimalSeparatorOfLocale();
    void nothingPicked_data();
    void nothingPicked();
    void minimisedHostIsRestored();
    void dropsUndoSnapshot();
    void fewerTextsShortenList();
    void hostNotRunning_data();
    void hostNotRunning();
    void hostErrorIsReported_data();
    void hostErrorIsReported();
    void busyProgramIsWaitedFor();
};

void TestFetchTexts::proposesSpacing_data()
{
    QTest::addColumn<Points>("points");
    QTest::addColumn<QString>("dX");
    QTest::addColumn<QString>("dY");
    QTest::addColumn<bool>("zero");
    QTest::addColumn<bool>("align");
    QTest::newRow("one text") << Points{{5, 5, 0}} << "0.00"
                              << "0.00" << true << false;
    QTest::newRow("two texts 1.5 apart") << Points{{0, 3, 0}, {1.5, 3, 0}} << "1.50"
                                         << "0.00" << false << true;
    QTest::newRow("rounds to zero") << Points{{0, 0, 0}, {0.004, -0.003, 0}} << "0.00"
                                    << "-0.00" << true << true;
    QTest::newRow("last two of three") << Points{{0, 0, 0}, {0, -10, 0}, {0.5, -12.345, 0}} << "0.50"
                                       << "-2.35" << false << true;
}

void TestFetchTexts::proposesSpacing()
{
    QFETCH(Points, points);
    QFETCH(QString, dX);
    QFETCH(QString, dY);
    QFETCH(bool, zero);
    QFETCH(bool, align);
    std::vector<std::u16string> picked;
    for (const Point& p : points)
        picked.push_back(f->drawing.addText(u"T", p));
    f->drawing.scriptPick(picked);

    f->form.SpeedButton1Click();

    QCOMPARE(f->form.Memo1->lineCount(), points.size());
    QCOMPARE(f->form.Edit1->text(), dX);
    QCOMPARE(f->form.Edit2->text(), dY);
    const QColor colour = zero ? Qt::red : Qt::black;
    QCOMPARE(textColour(f->form.Edit1), colour);
    QCOMPARE(textColour(f->form.Edit2), colour);
    QCOMPARE(f->messages.messages, zero ? QStringList{zeroMessage} : QStringList{});
    QVERIFY(f->messages.errors.isEmpty());
    QVERIFY(f->form.SpeedButton2->isEnabled());
    QCOMPARE(f->form.SpeedButton6->isEnabled(), align);
    // The host for the pick, the main window at the end; the temporary set is gone.
    const host::WindowId hostWindow = f->drawing.hwnd();
    QCOMPARE(f->windows.foregrounds, (std::vector{hostWindow, hostWindow, f->mainWindow()}));
    QVERIFY(f->windows.waits.empty());
    QVERIFY(f->drawing.selectionSetNames().empty());
    QVERIFY(f->drawing.writes().empty());
}

void TestFetchTexts::ordersByPosition()
{
    // Picked out of order; a centred text is placed by its alignment point.
    const auto low = f->drawing.addText(u"下", {0, -20, 0});
    const auto top = f->drawing.addText(u"上", {0, 0, 0}, 1, u"文字");
    const auto middle = f->drawing.addText(u"中 ", {1, -10, 0});
    f->drawing.scriptPick({low, top, middle});

    f->form.SpeedButton1Click();

    QCOMPARE(f->handles(), (std::vector{top, middle, low}));
    QCOMPARE(f->form.Memo1->lines(), QStringList({"上", "中 ", "下"}));
    QCOMPARE(f->form.Memo1->selStart(), 0);
    const Pelko& first = textList[0];
    QCOMPARE(first.txtAli, 1);
    QCOMPARE(first.insPt, std::optional<Point>(Point{0, 0, 0}));
    QCOMPARE(first.lay, QStringLiteral("文字"));
    QCOMPARE(first.text, QStringLiteral("上"));
    QCOMPARE(f->form.Edit2->text(), QStringLiteral("-10.00"));
}

void TestFetchTexts::textsWithLineBreaksStayOneLine()
{
    f->fetch({{u"a\nb\rc", u"0", 0, {0, 0, 0}, {}},
              {u"d\u2028e\u2029", u"0", 0, {0, -10, 0}, {}},
              {u"f", u"0", 0, {0, -20, 0}, {}}});
    QCOMPARE(f->form.Memo1->lineCount(), 3);
    QCOMPARE(f->form.Memo1->lines(), QStringList({"a\u240Ab\u240Dc", "d\u2424e\u204B", "f"}));
    QCOMPARE(textList[0].text, QStringLiteral("a\nb\rc"));  // the record keeps the string itself
}

void TestFetchTexts::decimalSeparatorOfLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    f->fetch({{u"a", u"0", 0, {0, 0, 0}, {}}, {u"b", u"0", 0, {1234.5, 0, 0}, {}}});
    QCOMPARE(f->form.Edit1->text(), QStringLiteral("1234,50"));
    QCOMPARE(f->form.Edit2->text(), QStringLiteral("0,00"));
    QCOMPARE(textColour(f->form.Edit1), QColor(Qt::black));
}

void TestFetchTexts::nothingPicked_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("cancelled") << true;
    QTest::newRow("empty pick") << false;
}

void TestFetchTexts::nothingPicked()
{
    QFETCH(bool, cancelled);
    f->fetchColumn(3);
    f->form.Memo1->setLines({"edited", "L1", "L2"});
    const Shown before = shown();
    if (cancelled)
        f->drawing.scriptCancelledPick();

    f->form.SpeedButton1Click();

    QVERIFY(shown() == before);
    QVERIFY(f->messages.messages.isEmpty());
    QVERIFY(f->messages.errors.isEmpty());
    QVERIFY(f->drawing.selectionSetNames().empty());
    QCOMPARE(f->windows.foregrounds.back(), f->mainWindow());
}

void TestFetchTexts::minimisedHostIsRestored()
{
    f->drawing.setWindowState(host::acMin);
    f->fetchColumn(2);
    QCOMPARE(f->drawing.windowState(), int32_t(host::acNormal));
    QCOMPARE(f->windows.waits, std::vector<int32_t>{500});
}

void TestFetchTexts::dropsUndoSnapshot()
{
    f->form.Memo1->setText("before");
    f->form.UndoMark(true);
    f->fetchColumn(2);
    QVERIFY(!f->form.undoFlag);
    QVERIFY(!f->form.SpeedButton4->isEnabled());
    QCOMPARE(f->form.undoText, QStringLiteral("before"));
    f->form.Timer1Timer();  // the refresh keeps Undo off: the editor has no edit of its own either
    QVERIFY(!f->form.SpeedButton4->isEnabled());
}

void TestFetchTexts::fewerTextsShortenList()
{
    f->fetchColumn(4);
    const auto newer = f->fetch({{u"x", u"0", 0, {0, 0, 0}, {}}, {u"y", u"0", 0, {5, 0, 0}, {}}});
    QCOMPARE(textList.size(), 2);
    QCOMPARE(f->form.Memo1->lines(), QStringList({"x", "y"}));
    QCOMPARE(f->textOf(newer[0]), u"x"s);
    QCOMPARE(f->textOf(newer[1]), u"y"s);
}

void TestFetchTexts::hostNotRunning_data()
{
    QTest::addColumn<bool>("connector");
    QTest::newRow("host stopped") << true;
    QTest::newRow("no connector") << false;
}

void TestFetchTexts::hostNotRunning()
{
    QFETCH(bool, connector);
    f->fetchColumn(2);
    const Shown before = shown();
    const auto text = f->drawing.addText(u"new", {0, 50, 0});
    f->drawing.scriptPick({text});
    f->drawing.setHostRunning(false);
    if (!connector)
        f->form.setHost(nullptr, &f->windows);

    f->form.SpeedButton1Click();

    QVERIFY(shown() == before);
    QVERIFY(f->messages.messages.isEmpty());
    QVERIFY(f->messages.errors.isEmpty());
    QCOMPARE(f->windows.foregrounds, std::vector{f->mainWindow()});
}

void TestFetchTexts::hostErrorIsReported_data()
{
    QTest::addColumn<QString>("member");
    QTest::newRow("before the pick: WindowState") << "WindowState";
    QTest::newRow("before the pick: SelectionSets") << "SelectionSets";
    QTest::newRow("counting the pick") << "Count";
    QTest::newRow("reading a picked text") << "TextString";
    QTest::newRow("the pick: the program stayed busy or went away") << "SelectOnScreen";
}

void TestFetchTexts::hostErrorIsReported()
{
    QFETCH(QString, member);
    f->fetchColumn(2);
    f->form.Memo1->setLines({"edited", "L1"});
    const Shown before = shown();
    const auto a = f->drawing.addText(u"a", {0, 0, 0});
    const auto b = f->drawing.addText(u"b", {0, -5, 0});
    f->drawing.scriptPick({a, b});
    // Count fails on the set only after the pick: GetTempSelectionSet counts the sets first.
    // A pick the program could not take is an error, unlike a cancelled pick.
    f->drawing.failOn(member.toStdU16String(), member == "Count" ? u"ssTemp" : u"", 0, member == "SelectOnScreen");

    f->form.SpeedButton1Click();

    QCOMPARE(f->messages.errors.size(), 1);
    QVERIFY(f->messages.messages.isEmpty());
    QVERIFY(shown() == before);
    QVERIFY(f->drawing.selectionSetNames().empty());       // removed also when the pick failed
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);  // no hourglass left behind
    QVERIFY(std::ranges::find(f->windows.foregrounds, f->mainWindow()) == f->windows.foregrounds.end());
}

// The pick starts once the program is idle, and calls it turns away are made again.
void TestFetchTexts::busyProgramIsWaitedFor()
{
    f->drawing.stayBusyFor(3);
    f->drawing.rejectCalls(5);
    f->fetchColumn(2);
    QCOMPARE(f->drawing.busyPollsLeft(), 0);
    QCOMPARE(f->drawing.rejectedCalls(), 5);
    QCOMPARE(f->form.Memo1->lines(), (QStringList{"L0", "L1"}));
    QVERIFY(f->messages.errors.isEmpty());
}

QTEST_MAIN(TestFetchTexts)
#include "tst_fetchtexts.moc"
