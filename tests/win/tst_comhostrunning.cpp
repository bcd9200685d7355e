// IsHostRunning and the fetch when the CAD program is not installed (its identifier
// unregistered) and when it is installed but not running; another AutoCAD-compatible
// program found by its own identifier.
#include "comcommandfixture.h"
#include "fakecadids.h"

#include <QDir>
#include <QTest>

namespace {

// The fake's registration as the CAD program's installer leaves it.
void Register(bool installed)
{
    QCOMPARE(FakeCadServer::runCommand(installed ? QStringLiteral("/regserver") : QStringLiteral("/unregserver")), 0);
}

}  // namespace

class TestComHostRunning : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase() { Register(true); }  // as the other Windows tests expect it

    void unregisteredIsAnError();
    void registeredNotRunningIsFalse();
    void runningIsTrue();
    void otherProgramThroughDispatchAlone();
};

void TestComHostRunning::unregisteredIsAnError()
{
    Register(false);
    win::ComHostConnector connector;
    try {
        connector.IsHostRunning();
        QFAIL("IsHostRunning returned for an unknown identifier");
    } catch (const host::HostError& e) {
        const QString text = QString::fromUtf8(e.what());
        PrintSeen(QStringLiteral("IsHostRunning"), text);
        QVERIFY2(text.contains(QStringLiteral("「CLSIDFromProgID」")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("HRESULT 0x800401F3")), qPrintable(text));
    }

    // The fetch ends with the error in the default error report, and nothing else happens.
    RecordingMessages messages;
    TPelkoMainForm form(QDir::temp().filePath(QStringLiteral("pelko-unregistered.ini")));
    win::Win32PlatformWindows windows;
    form.setHost(&connector, &windows);
    form.Memo1->setLines({"kept"});
    form.SpeedButton1Click();
    QCOMPARE(messages.errors.size(), 1);
    QVERIFY(messages.errors.front().contains(QStringLiteral("0x800401F3")));
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(form.Memo1->lines(), QStringList{"kept"});
    PrintSeen(QStringLiteral("error box"), messages.errors.front());
}

void TestComHostRunning::registeredNotRunningIsFalse()
{
    Register(true);
    win::ComHostConnector connector;
    QVERIFY(!connector.IsHostRunning());
    try {
        connector.Connect();
        QFAIL("Connect returned without a running CAD program");
    } catch (const host::HostError& e) {
        const QString text = QString::fromUtf8(e.what());
        PrintSeen(QStringLiteral("Connect"), text);
        QVERIFY2(text.contains(QStringLiteral("HRESULT 0x800401E3")), qPrintable(text));
    }

    // Every host command does nothing and shows nothing.
    RecordingMessages messages;
    TPelkoMainForm form(QDir::temp().filePath(QStringLiteral("pelko-notrunning.ini")));
    win::Win32PlatformWindows windows;
    form.setHost(&connector, &windows);
    form.Memo1->setLines({"kept"});
    form.SpeedButton1Click();
    form.SpeedButton2Click();
    form.SpeedButton6Click();
    QVERIFY(messages.errors.isEmpty());
    QVERIFY(messages.messages.isEmpty());
    QCOMPARE(form.Memo1->lines(), QStringList{"kept"});
}

void TestComHostRunning::runningIsTrue()
{
    FakeCadServer cad;
    win::ComHostConnector connector;
    QVERIFY(connector.IsHostRunning());
    QVERIFY(connector.Connect()->ActiveDocument() != nullptr);
}

void TestComHostRunning::otherProgramThroughDispatchAlone()
{
    // Its own identifier and interface IDs: neither the application nor a text answers
    // the CAD program's interfaces, and it tells no state.
    QCOMPARE(FakeCadServer::runCommand(QStringLiteral("/regserver /other")), 0);
    {
        FakeCadServer cad(QStringLiteral("/other"));
        const auto text = cad.addText({u"他社 A-01", u"0", 0, {1, 2, 0}, {}});
        const auto line = cad.addLine();
        win::ComHostConnector connector(reinterpret_cast<const char16_t*>(fakecad::kOtherProgram.progId));
        QVERIFY(connector.IsHostRunning());
        QVERIFY(!win::ComHostConnector().IsHostRunning());  // the CAD program's own identifier
        const auto application = connector.Connect();
        QVERIFY(!application->GetAcadState());
        const auto document = application->ActiveDocument();
        QCOMPARE(document->HandleToObject(text)->AsText()->TextString(), std::u16string(u"他社 A-01"));
        QVERIFY_THROWS_EXCEPTION(host::HostError, document->HandleToObject(line)->AsText());
    }
    QCOMPARE(FakeCadServer::runCommand(QStringLiteral("/unregserver /other")), 0);
}

QTEST_MAIN(TestComHostRunning)
#include "tst_comhostrunning.moc"
