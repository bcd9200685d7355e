// Fetch, write back and align through the real main window, against the fake CAD
// program in its own process, through the COM host and the Windows window services.
#include "comcommandfixture.h"

#include <QTest>

#include <memory>

using namespace std::string_literals;
using Writes = std::vector<FakeWrite>;

namespace {
const QString updateError = QStringLiteral("エラーのため、更新を中止しました．");
const QString alignError = QStringLiteral("エラーのため、更新処理を中止しました．");
const FakeWrite regen{u"Regen", u""};
}  // namespace

class TestComCommands : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<FakeCadServer> server;
    std::unique_ptr<ComCommandFixture> f;

    HWND mainWindow() const { return reinterpret_cast<HWND>(QtPlatformWindows::idOf(&f->form)); }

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
    void alignPlacesTexts();
    void alignErrorInsideGuard();
    void alignErrorOutsideGuard();
};

void TestComCommands::fetchShowsPickedTexts()
{
    const auto a = f->cad.addText({u"第１工区 A-01", u"文字", 0, {0, 0, 0}, {}});
    const auto b = f->cad.addText({u"B2", u"0", 1, {-5, -7.5, 0}, {5, -7.5, 0}});
    const auto line = f->cad.addLine();
    f->cad.scriptPick(std::vector{b, line, a});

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
    QVERIFY(f->cad.selectionSetNames().empty());  // "ssTemp" made for the pick and removed after
    QVERIFY(f->cad.writes().empty());
    // The CAD window was brought in front for the pick, Pelko's after it.
    QVERIFY(f->cad.pickedInForeground());
    QCOMPARE(GetForegroundWindow(), mainWindow());
}

void TestComCommands::fetchRestoresMinimisedHost()
{
    f->cad.setWindowState(host::acMin);
    f->fetchColumn(2);
    QCOMPARE(f->cad.windowState(), int32_t(host::acNormal));
    QCOMPARE(f->form.Memo1->lines(), (QStringList{"L0", "L1"}));
}

void TestComCommands::cancelledPickChangesNothing()
{
    f->fetchColumn(3);
    f->form.Memo1->setLines({"edited", "L1", "L2"});
    const auto handles = f->handles();
    f->cad.scriptPick(std::nullopt);

    f->form.SpeedButton1Click();

    QCOMPARE(f->form.Memo1->lines(), (QStringList{"edited", "L1", "L2"}));
    QCOMPARE(f->handles(), handles);
    QVERIFY(f->messages.messages.isEmpty());
    QVERIFY(f->messages.errors.isEmpty());
    QVERIFY(f->cad.selectionSetNames().empty());
    QCOMPARE(GetForegroundWindow(), mainWindow());
}

void TestComCommands::fetchHostErrorIsReported_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("object");
    QTest::newRow("before the pick: WindowState") << "WindowState" << "";
    QTest::newRow("after the pick: Count") << "Count" << "ssTemp";
    QTest::newRow("reading a picked text") << "TextString" << "";
}

void TestComCommands::fetchHostErrorIsReported()
{
    QFETCH(QString, member);
    QFETCH(QString, object);
    f->fetchColumn(2);
    f->form.Memo1->setLines({"edited", "L1"});
    const auto a = f->cad.addText({u"a", u"0", 0, {0, 0, 0}, {}});
    f->cad.scriptPick(std::vector{a});
    f->cad.failOn(member.toStdU16String(), object.toStdU16String());

    f->form.SpeedButton1Click();

    QCOMPARE(f->messages.errors.size(), 1);
    const QString error = f->messages.errors.front();
    QVERIFY2(error.contains(QStringLiteral("「%1」").arg(member)), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("HRESULT 0x80020009")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("injected failure")), qPrintable(error));  // the server's own text
    QCOMPARE(f->form.Memo1->lines(), (QStringList{"edited", "L1"}));
    QVERIFY(f->cad.selectionSetNames().empty());  // removed also when the pick failed
}

void TestComCommands::writeBackChangesTexts()
{
    f->fetchColumn(3);
    f->form.Memo1->setLines({"X", "L1", "", "new"});

    f->form.SpeedButton2Click();

    // L2 deleted (its line is blank); "new" copied from L1, one step (0, -10) past L2's place.
    QCOMPARE(f->drawingTexts(), (QStringList{"X", "L1", "new"}));
    QCOMPARE(f->cad.texts()[2].second.insertion, (host::Point3{0, -30, 0}));
    QVERIFY(f->messages.messages.isEmpty());
    QVERIFY(f->messages.errors.isEmpty());
    f->verifyRunEnded();
}

void TestComCommands::writeBackErrorInsideGuard()
{
    const auto h = f->fetchColumn(3);
    f->cad.failOn(u"TextString", h[1]);
    f->form.Memo1->setLines({"X", "Y", "Z"});

    f->form.SpeedButton2Click();

    QCOMPARE(f->drawingTexts(), (QStringList{"X", "L1", "Z"}));
    QCOMPARE(f->cad.writes(), (Writes{{u"SetTextString", h[0]}, {u"SetTextString", h[2]}, regen}));
    QVERIFY(f->messages.messages.isEmpty());
    QVERIFY(f->messages.errors.isEmpty());
    f->verifyRunEnded();
}

void TestComCommands::writeBackErrorOutsideGuard()
{
    const auto h = f->fetchColumn(3);
    f->cad.erase(h[1]);  // in the CAD program, after the fetch
    f->form.Memo1->setLines({"X", "Y", "Z"});

    f->form.SpeedButton2Click();

    QCOMPARE(f->messages.messages, QStringList{updateError});
    QCOMPARE(f->cad.writes(), (Writes{{u"SetTextString", h[0]}, regen}));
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

    QCOMPARE(f->cad.writes(), (Writes{{u"SetTextString", h[0]}, regen}));
    QCOMPARE(f->drawingTexts(), (QStringList{"A", "L1", "L2", "L3", "L4"}));
    QVERIFY(f->messages.messages.isEmpty());
    f->verifyRunEnded();
}

void TestComCommands::alignPlacesTexts()
{
    f->fetch({{u"A", u"0", 0, {0, 0, 0}, {}}, {u"B", u"0", 0, {1, -9, 0}, {}}, {u"C", u"0", 0, {3, -25, 0}, {}}});
    f->form.Edit1->setText(QStringLiteral("0.00"));
    f->form.Edit2->setText(QStringLiteral("-10.00"));
    f->form.Memo1->setLines({"A", "B", "C", "D"});

    f->form.SpeedButton6Click();

    const auto texts = f->cad.texts();
    QCOMPARE(f->drawingTexts(), (QStringList{"A", "B", "C", "D"}));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(texts[size_t(i)].second.insertion, (host::Point3{0, -10.0 * i, 0}));
    QVERIFY(f->messages.messages.isEmpty());
    QVERIFY(f->messages.errors.isEmpty());
    f->verifyRunEnded();
}

void TestComCommands::alignErrorInsideGuard()
{
    const auto h = f->fetchColumn(3);
    f->form.Edit2->setText(QStringLiteral("-20.00"));
    f->cad.failOn(u"SetInsertionPoint", h[1]);

    f->form.SpeedButton6Click();

    const auto texts = f->cad.texts();
    QCOMPARE(texts[0].second.insertion, (host::Point3{0, 0, 0}));
    QCOMPARE(texts[1].second.insertion, (host::Point3{0, -10, 0}));  // stays where it was
    QCOMPARE(texts[2].second.insertion, (host::Point3{0, -40, 0}));
    QVERIFY(f->messages.messages.isEmpty());
    f->verifyRunEnded();
}

void TestComCommands::alignErrorOutsideGuard()
{
    f->fetchColumn(2);
    f->form.Memo1->setLines({"L0", "L1", "new"});
    f->cad.failOn(u"Copy");

    f->form.SpeedButton6Click();

    QCOMPARE(f->messages.messages, QStringList{alignError});
    QCOMPARE(f->drawingTexts(), (QStringList{"L0", "L1"}));
    f->verifyRunEnded();
}

QTEST_MAIN(TestComCommands)
#include "tst_comcommands.moc"
