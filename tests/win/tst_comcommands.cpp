// Fetch, write back and align through the real main window, against the fake CAD
// program in its own process, through the COM host and the Windows window services.
#include "comcommandfixture.h"

#include <QTest>

#include <functional>
#include <memory>

using namespace std::string_literals;
using Writes = std::vector<FakeWrite>;

namespace {
const QString updateError = QStringLiteral("エラーのため、更新を中止しました．");
const QString alignError = QStringLiteral("エラーのため、更新処理を中止しました．");
const FakeWrite regen{u"Regen", u""};
const QString drawingSwitched = QStringLiteral("取得した図面と現在の図面が違うため、処理を中止しました．");
}  // namespace

class TestComCommands : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<FakeCadServer> server;
    std::unique_ptr<ComCommandFixture> f;

    HWND mainWindow() const { return reinterpret_cast<HWND>(f->mainWindow()); }

private Q_SLOTS:
    void initTestCase() { server = std::make_unique<FakeCadServer>(); }
    void cleanupTestCase() { server.reset(); }
    void init() { f = std::make_unique<ComCommandFixture>(*server); }
    void cleanup() { f.reset(); }

    void fetchShowsPickedTexts();
    void fetchRestoresMinimisedHost();
    void cancelledPickChangesNothing();
    void fetchHostErrorIsReported_data();
    void fetchHostErrorIsReported();
    void writeBackChangesTexts();
    void writeBackErrorInsideGuard();
    void writeBackErrorOutsideGuard();
    void writeBackAbort();
    void writeBackAbortWhileBusy();
    void drawingSwitchChangesNothing_data();
    void drawingSwitchChangesNothing();
    void alignPlacesTexts();
    void alignErrorInsideGuard();
    void alignErrorOutsideGuard();
};

void TestComCommands::fetchShowsPickedTexts()
{
    const auto a = f->drawing.addText({u"第１工区 A-01", u"文字", 0, {0, 0, 0}, {}});
    const auto b = f->drawing.addText({u"B2", u"0", 1, {-5, -7.5, 0}, {5, -7.5, 0}});
    const auto line = f->drawing.addLine();
    f->drawing.scriptPick(std::vector{b, line, a});

    f->form.SpeedButton1Click();

    QCOMPARE(f->form.Memo1->lines(), (QStringList{"第１工区 A-01", "B2"}));
    QCOMPARE(f->handles(), (std::vector{a, b}));
    QCOMPARE(textList[1].lay, QStringLiteral("0"));
    QCOMPARE(textList[1].insPt.value(), (Point{5, -7.5, 0}));  // the alignment point places it
    QCOMPARE(f->form.Edit1->text(), QStringLiteral("5.00"));
    QCOMPARE(f->form.Edit2->text(), QStringLiteral("-7.50"));
    QVERIFY(f->form.SpeedButton2->isEnabled());
    QVERIFY(f->form.SpeedButton6->isEnabled());
    QVERIFY(f->messages.errors.isEmpty());
    QVERIFY(f->drawing.selectionSetNames().empty());  // "ssTemp" made for the pick and removed after
    QVERIFY(f->drawing.writes().empty());
    // The CAD window was brought in front for the pick, Pelko's after it.
    QVERIFY(f->drawing.pickedInForeground());
    QCOMPARE(GetForegroundWindow(), mainWindow());
}

void TestComCommands::fetchRestoresMinimisedHost()
{
    f->drawing.setWindowState(host::acMin);
    f->fetchColumn(2);
    QCOMPARE(f->drawing.windowState(), int32_t(host::acNormal));
    QCOMPARE(f->form.Memo1->lines(), (QStringList{"L0", "L1"}));
}

void TestComCommands::cancelledPickChangesNothing()
{
    f->fetchColumn(3);
    f->form.Memo1->setLines({"edited", "L1", "L2"});
    const auto handles = f->handles();
    f->drawing.scriptPick(std::nullopt);

    f->form.SpeedButton1Click();

    QCOMPARE(f->form.Memo1->lines(), (QStringList{"edited", "L1", "L2"}));
    QCOMPARE(f->handles(), handles);
    QVERIFY(f->messages.messages.isEmpty());
    QVERIFY(f->messages.errors.isEmpty());
    QVERIFY(f->drawing.selectionSetNames().empty());
    QCOMPARE(GetForegroundWindow(), mainWindow());
}

void TestComCommands::fetchHostErrorIsReported_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("object");
    QTest::newRow("before the pick: WindowState") << "WindowState"
                                                  << "";
    QTest::newRow("after the pick: Count") << "Count"
                                           << "ssTemp";
    QTest::newRow("reading a picked text") << "TextString"
                                           << "";
}

void TestComCommands::fetchHostErrorIsReported()
{
    QFETCH(QString, member);
    QFETCH(QString, object);
    f->fetchColumn(2);
    f->form.Memo1->setLines({"edited", "L1"});
    const auto a = f->drawing.addText({u"a", u"0", 0, {0, 0, 0}, {}});
    f->drawing.scriptPick(std::vector{a});
    f->drawing.failOn(member.toStdU16String(), object.toStdU16String());

    f->form.SpeedButton1Click();

    QCOMPARE(f->messages.errors.size(), 1);
    const QString error = f->messages.errors.front();
    QVERIFY2(error.contains(QStringLiteral("「%1」").arg(member)), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("HRESULT 0x80020009")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("injected failure")), qPrintable(error));  // the server's own text
    QCOMPARE(f->form.Memo1->lines(), (QStringList{"edited", "L1"}));
    QVERIFY(f->drawing.selectionSetNames().empty());  // removed also when the pick failed
}

void TestComCommands::writeBackChangesTexts()
{
    f->fetchColumn(3);
    f->form.Memo1->setLines({"X", "L1", "", "new"});

    f->form.SpeedButton2Click();

    // L2 deleted (its line is blank); "new" copied from L1, one step (0, -10) past L2's place.
    QCOMPARE(f->drawingTexts(), (QStringList{"X", "L1", "new"}));
    QCOMPARE(f->drawing.texts()[2].second.insertion, (Point{0, -30, 0}));
    QVERIFY(f->messages.messages.isEmpty());
    QVERIFY(f->messages.errors.isEmpty());
    f->verifyRunEnded();
}

void TestComCommands::writeBackErrorInsideGuard()
{
    const auto h = f->fetchColumn(3);
    f->drawing.failOn(u"TextString", h[1]);
    f->form.Memo1->setLines({"X", "Y", "Z"});

    f->form.SpeedButton2Click();

    QCOMPARE(f->drawingTexts(), (QStringList{"X", "L1", "Z"}));
    QCOMPARE(f->drawing.writes(), (Writes{{u"SetTextString", h[0]}, {u"SetTextString", h[2]}, regen}));
    QVERIFY(f->messages.messages.isEmpty());
    QVERIFY(f->messages.errors.isEmpty());
    f->verifyRunEnded();
}

void TestComCommands::writeBackErrorOutsideGuard()
{
    const auto h = f->fetchColumn(3);
    f->drawing.erase(h[1]);  // in the CAD program, after the fetch
    f->form.Memo1->setLines({"X", "Y", "Z"});

    f->form.SpeedButton2Click();

    QCOMPARE(f->messages.messages, QStringList{updateError});
    QCOMPARE(f->drawing.writes(), (Writes{{u"SetTextString", h[0]}, regen}));
    QCOMPARE(f->drawingTexts(), (QStringList{"X", "L2"}));
    f->verifyRunEnded();
}

void TestComCommands::writeBackAbort()
{
    const auto h = f->fetchColumn(5);
    f->form.Memo1->setLines({"A", "B", "C", "D", "E", "extra"});
    // Served in the events that run after the first record; a real click on the button.
    QMetaObject::invokeMethod(
        &f->form, [this] { QTest::mouseClick(f->form.SpeedButton5, Qt::LeftButton); }, Qt::QueuedConnection);

    f->form.SpeedButton2Click();

    QCOMPARE(f->drawing.writes(), (Writes{{u"SetTextString", h[0]}, regen}));
    QCOMPARE(f->drawingTexts(), (QStringList{"A", "L1", "L2", "L3", "L4"}));
    QVERIFY(f->messages.messages.isEmpty());
    f->verifyRunEnded();
}

void TestComCommands::writeBackAbortWhileBusy()
{
    f->fetchColumn(3);
    f->form.Memo1->setLines({"A", "B", "C"});
    // Once the run is under way the CAD program turns every call away; once a call has been
    // turned away, the user clicks the abort button; once the wait has gone on past the
    // stop, the program is free again. (Before a run only the limit ends a wait: there is
    // no abort button yet.) Each step waits for the one before it.
    QObject steps;
    int32_t atClick = 0;
    std::function<void()> freeAgain = [&] {
        if (f->drawing.rejectedCalls() < atClick + 2)
            return void(QMetaObject::invokeMethod(&steps, freeAgain, Qt::QueuedConnection));
        f->drawing.rejectCalls(0);
    };
    std::function<void()> abort = [&] {
        if (f->drawing.rejectedCalls() == 0)
            return void(QMetaObject::invokeMethod(&steps, abort, Qt::QueuedConnection));
        atClick = f->drawing.rejectedCalls();
        QTest::mouseClick(f->form.SpeedButton5, Qt::LeftButton);
        QMetaObject::invokeMethod(&steps, freeAgain, Qt::QueuedConnection);
    };
    std::function<void()> busyInTheRun = [&] {
        if (!f->form.runFlag)
            return void(QMetaObject::invokeMethod(&steps, busyInTheRun, Qt::QueuedConnection));
        f->drawing.rejectCalls(1000000);
        QMetaObject::invokeMethod(&steps, abort, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(&steps, busyInTheRun, Qt::QueuedConnection);

    f->form.SpeedButton2Click();

    QVERIFY(f->drawing.rejectedCalls() > 0);
    // The texts after the busy spell began stay as they were: the run stopped in the wait.
    const QStringList texts = f->drawingTexts();
    QCOMPARE(texts.mid(1), (QStringList{"L1", "L2"}));
    // Stopped by the user, not given up after the limit.
    for (const QString& text : f->messages.messages + f->messages.errors)
        QVERIFY2(!text.contains(QStringLiteral("応答しません")), qPrintable(text));
    f->verifyRunEnded();
}

void TestComCommands::drawingSwitchChangesNothing_data()
{
    QTest::addColumn<bool>("align");
    QTest::newRow("更新") << false;
    QTest::newRow("整列") << true;
}

void TestComCommands::drawingSwitchChangesNothing()
{
    QFETCH(bool, align);
    const auto fetched = f->fetchColumn(3);
    f->form.Memo1->setLines({"X0", "X1", "X2", "X3"});
    // The user opens another drawing in the CAD program: its texts have the fetched handles.
    f->drawing.openDrawing(u"C:\\drawings\\other.dwg");
    std::vector<std::u16string> others;
    for (int i = 0; i < 3; ++i)
        others.push_back(f->drawing.addText({u"other", u"0", 0, {100, -10.0 * i, 0}, {}}));
    QCOMPARE(others, fetched);

    if (align)
        f->form.SpeedButton6Click();
    else
        f->form.SpeedButton2Click();

    QCOMPARE(f->messages.messages, QStringList{drawingSwitched});
    QVERIFY(f->messages.errors.isEmpty());
    QVERIFY(f->drawing.writes().empty());  // in either drawing
    QCOMPARE(f->drawingTexts(), (QStringList{"other", "other", "other"}));
    f->drawing.activateDrawing(0);
    QCOMPARE(f->drawingTexts(), (QStringList{"L0", "L1", "L2"}));
    QCOMPARE(f->form.Memo1->lines(), (QStringList{"X0", "X1", "X2", "X3"}));
    QCOMPARE(f->handles(), fetched);
    f->verifyRunEnded();
}

void TestComCommands::alignPlacesTexts()
{
    f->fetch({{u"A", u"0", 0, {0, 0, 0}, {}}, {u"B", u"0", 0, {1, -9, 0}, {}}, {u"C", u"0", 0, {3, -25, 0}, {}}});
    f->form.Edit1->setText(QStringLiteral("0.00"));
    f->form.Edit2->setText(QStringLiteral("-10.00"));
    f->form.Memo1->setLines({"A", "B", "C", "D"});

    f->form.SpeedButton6Click();

    const auto texts = f->drawing.texts();
    QCOMPARE(f->drawingTexts(), (QStringList{"A", "B", "C", "D"}));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(texts[size_t(i)].second.insertion, (Point{0, -10.0 * i, 0}));
    QVERIFY(f->messages.messages.isEmpty());
    QVERIFY(f->messages.errors.isEmpty());
    f->verifyRunEnded();
}

void TestComCommands::alignErrorInsideGuard()
{
    const auto h = f->fetchColumn(3);
    f->form.Edit2->setText(QStringLiteral("-20.00"));
    f->drawing.failOn(u"SetInsertionPoint", h[1]);

    f->form.SpeedButton6Click();

    const auto texts = f->drawing.texts();
    QCOMPARE(texts[0].second.insertion, (Point{0, 0, 0}));
    QCOMPARE(texts[1].second.insertion, (Point{0, -10, 0}));  // stays where it was
    QCOMPARE(texts[2].second.insertion, (Point{0, -40, 0}));
    QVERIFY(f->messages.messages.isEmpty());
    f->verifyRunEnded();
}

void TestComCommands::alignErrorOutsideGuard()
{
    f->fetchColumn(2);
    f->form.Memo1->setLines({"L0", "L1", "new"});
    f->drawing.failOn(u"Copy");

    f->form.SpeedButton6Click();

    QCOMPARE(f->messages.messages, QStringList{alignError});
    QCOMPARE(f->drawingTexts(), (QStringList{"L0", "L1"}));
    f->verifyRunEnded();
}

QTEST_MAIN(TestComCommands)
#include "tst_comcommands.moc"
