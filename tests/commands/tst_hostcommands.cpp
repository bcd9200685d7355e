// The host commands driven through their seam alone, without the main window: what the
// user does while a run lets events run, seen record by record.
#include "commands/hostcommands.h"
#include "common/recordingmessages.h"
#include "fakedrawing.h"
#include "fakeplatformwindows.h"
#include "scriptedwindow.h"

#include <QTest>

class TestHostCommands : public QObject {
    Q_OBJECT
private:
    FakeDrawing drawing;
    FakePlatformWindows windows;
    ScriptedWindow window;
    RecordingMessages messages;
    HostCommands commands{window};

    // Texts "L0".."L<count-1>" in a column, fetched.
    std::vector<std::u16string> fetchColumn(int count)
    {
        std::vector<std::u16string> handles;
        for (int i = 0; i < count; ++i)
            handles.push_back(drawing.addText(QStringLiteral("L%1").arg(i).toStdU16String(), {0, -10.0 * i, 0}));
        drawing.scriptPick(handles);
        commands.fetch(drawing.connector(), windows);
        return handles;
    }

private Q_SLOTS:
    void cleanup() { textList.clear(); }

    void linesEditedDuringRunCountFromTheNextRecord();
    void stoppedRunEndsAfterTheRecordInProgress();
};

// The lines are read afresh at every record: an edit made while the run lets events run
// reaches the records not yet written, never one already done.
void TestHostCommands::linesEditedDuringRunCountFromTheNextRecord()
{
    const auto h = fetchColumn(3);
    QCOMPARE(window.lines, QStringList({"L0", "L1", "L2"}));
    window.lines = {"A", "B", "C"};
    window.duringEvents = [this] {
        if (window.protocol.contains(QStringLiteral("1 / 3"))) {
            window.lines[0] = QStringLiteral("late");
            window.lines[2] = QStringLiteral("Z");
        }
    };

    commands.writeBack(drawing.connector());

    QCOMPARE(drawing.text(h[0]).text, u"A");
    QCOMPARE(drawing.text(h[1]).text, u"B");
    QCOMPARE(drawing.text(h[2]).text, u"Z");
    QCOMPARE(window.protocol.first(), QStringLiteral("start"));
    QCOMPARE(window.protocol.last(), QStringLiteral("end"));
    QVERIFY(messages.messages.isEmpty());
}

// Stopping (the abort button) lets the record in progress finish and no other begin;
// the run still ends and the view is regenerated.
void TestHostCommands::stoppedRunEndsAfterTheRecordInProgress()
{
    const auto h = fetchColumn(4);
    window.lines = {"A", "B", "C", "D"};
    window.duringEvents = [this] { window.stop = true; };
    drawing.clearWrites();

    commands.writeBack(drawing.connector());

    QCOMPARE(drawing.writes(), (std::vector<FakeWrite>{{u"SetTextString", h[0]}, {u"Regen", u""}}));
    QCOMPARE(window.protocol.last(), QStringLiteral("end"));
    QCOMPARE(textList.size(), 4);
}

QTEST_MAIN(TestHostCommands)
#include "tst_hostcommands.moc"
