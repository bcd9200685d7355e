// pelko.exe itself, as a user runs it beside the CAD program: fetch from the fake
// CAD program with a click on "取得", change a line in the editor, write it back
// with Ctrl+Enter, close the window. The CAD drawing holds exactly that change;
// a second start meanwhile ends at once; the position is kept beside pelko.exe.
// The same with another AutoCAD-compatible program named in pelko.ini, and with a
// CAD program that is busy when the write back starts.
#include "fakecadids.h"
#include "fakecadserver.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>

#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

const wchar_t kCaption[] = L"Rore23_RozevUduv ('23.2.11)";
constexpr int kWait = 60000;  // a slow machine's Wine, not a measure of speed

struct Process {
    PROCESS_INFORMATION info{};
    ~Process()
    {
        if (info.hProcess && WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(info.hProcess, 1);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    DWORD waitForExit()
    {
        WaitForSingleObject(info.hProcess, kWait);
        DWORD status = STILL_ACTIVE;
        GetExitCodeProcess(info.hProcess, &status);
        return status;
    }
};

QString CaptionOf(HWND window)
{
    wchar_t caption[128] = {};
    GetWindowTextW(window, caption, 128);
    return QString::fromWCharArray(caption);
}

// The captions of the visible top-level windows of `process`, for a failure's message.
QString CaptionsOf(const Process& process)
{
    struct Search {
        DWORD id;
        QStringList captions;
    } search{process.info.dwProcessId, {}};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            if (owner == s->id && IsWindowVisible(window))
                s->captions << QStringLiteral("\"%1\"").arg(CaptionOf(window));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.captions.join(QStringLiteral(", "));
}

void StartPelko(Process& process, const QString& drawing = QString())
{
    std::wstring line = L"\"" + QDir::toNativeSeparators(FakeCadServer::programFolder() + "/pelko.exe").toStdWString()
        + L"\"";
    if (!drawing.isEmpty())
        line += L" \"" + QDir::toNativeSeparators(drawing).toStdWString() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    QVERIFY(
        CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process.info));
}

// The visible top-level window of `process` whose caption starts with `caption`.
HWND WindowOf(const Process& process, const wchar_t* caption = kCaption)
{
    struct Search {
        DWORD id;
        const wchar_t* caption;
        HWND found;
    } search{process.info.dwProcessId, caption, nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            wchar_t caption[128] = {};
            GetWindowTextW(window, caption, 128);
            if (owner == s->id && IsWindowVisible(window)
                && std::wcsncmp(caption, s->caption, std::wcslen(s->caption)) == 0) {
                s->found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void Send(std::initializer_list<INPUT> inputs)
{
    std::vector<INPUT> all(inputs);
    SendInput(UINT(all.size()), all.data(), sizeof(INPUT));
}

INPUT Key(WORD key, bool up)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

INPUT Button(DWORD flag)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flag;
    return input;
}

// A left click at a point of the window's client area, as the user's mouse does it.
void Click(HWND window, int x, int y)
{
    POINT at{x, y};
    ClientToScreen(window, &at);
    SetCursorPos(at.x, at.y);
    Send({Button(MOUSEEVENTF_LEFTDOWN), Button(MOUSEEVENTF_LEFTUP)});
}

}  // namespace

class TestPelkoExe : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void roundTripAsTheUserDoesIt_data();
    void roundTripAsTheUserDoesIt();
    void secondStartHandsItsDrawingOver();
};

void TestPelkoExe::roundTripAsTheUserDoesIt_data()
{
    QTest::addColumn<bool>("otherProgram");  // the fake serves as another program, named in pelko.ini
    QTest::addColumn<bool>("busy");          // the CAD program turns calls away when the write back starts
    QTest::newRow("the CAD program") << false << false;
    QTest::newRow("another program named in pelko.ini") << true << false;
    QTest::newRow("a busy CAD program") << false << true;
}

void TestPelkoExe::roundTripAsTheUserDoesIt()
{
    QFETCH(bool, otherProgram);
    QFETCH(bool, busy);
    const QString ini = FakeCadServer::programFolder() + "/pelko.ini";
    QFile::remove(ini);
    const QString other = QString::fromWCharArray(fakecad::kOtherProgram.option);
    if (otherProgram) {
        QCOMPARE(FakeCadServer::runCommand(QStringLiteral("/regserver ") + other), 0);
        QSettings(ini, QSettings::IniFormat)
            .setValue("Host/ProgID", QString::fromWCharArray(fakecad::kOtherProgram.progId));
    }
    const auto unregister = qScopeGuard([&] {
        if (otherProgram)
            FakeCadServer::runCommand(QStringLiteral("/unregserver ") + other);
    });
    FakeCadServer cad(otherProgram ? other : QString());
    const auto a = cad.addText({u"A-01", u"0", 0, {0, 0, 0}, {}});
    const auto b = cad.addText({u"A-02", u"0", 0, {0, -10, 0}, {}});
    const auto c = cad.addText({u"第３", u"文字", 0, {0, -20, 0}, {}});
    cad.scriptPick(std::vector{a, b, c});

    Process pelko;
    StartPelko(pelko);
    HWND window = nullptr;
    QVERIFY(QTest::qWaitFor([&] { return (window = WindowOf(pelko)) != nullptr; }, kWait));

    // The CAD window sits beside Pelko, as on a user's screen: without a window manager
    // Wine may keep it above Pelko after the pick, where it would take the click meant
    // for the editor.
    const HWND cadWindow = FindWindowW(nullptr, L"FakeCAD");
    QVERIFY(cadWindow);
    RECT pelkoFrame{};
    RECT cadFrame{};
    GetWindowRect(window, &pelkoFrame);
    GetWindowRect(cadWindow, &cadFrame);
    const int cadWidth = cadFrame.right - cadFrame.left;
    const int besideLeft = pelkoFrame.left - cadWidth;
    SetWindowPos(cadWindow, nullptr, besideLeft >= 0 ? besideLeft : pelkoFrame.right, pelkoFrame.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // A second start finds the first and ends at once, silently.
    Process second;
    StartPelko(second);
    QCOMPARE(second.waitForExit(), DWORD(0));

    SetForegroundWindow(window);
    Click(window, 30, 13);  // "取得"
    // The fetch has run when the pick's temporary selection set is gone again and
    // Pelko has come back to the front.
    QVERIFY(QTest::qWaitFor([&] { return cad.picks() == 1 && cad.selectionSetNames().empty(); }, kWait));
    QVERIFY(cad.pickedInForeground());
    QVERIFY(QTest::qWaitFor([&] { return GetForegroundWindow() == window; }, kWait));

    // Wine without a window manager may leave the X focus on the pointer's window:
    // the pointer goes over Pelko before the click, as a user's hand would.
    POINT over{250, 86};
    ClientToScreen(window, &over);
    SetCursorPos(over.x, over.y);
    SetForegroundWindow(window);
    QTest::qWait(200);
    // Each input only once Pelko's window thread is back at its message loop, done with
    // the fetch and then with the click, and a moment later, as a user's hand would.
    const auto handled = [&] {
        const bool answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kWait, nullptr) != 0;
        QTest::qWait(300);
        return answered;
    };
    QVERIFY(handled());
    Click(window, 250, 86);  // into the editor's first line
    QVERIFY(handled());
    QVERIFY2(QTest::qWaitFor([&] { return GetForegroundWindow() == window; }, kWait),
             qPrintable(QStringLiteral("in front: \"%1\"").arg(CaptionOf(GetForegroundWindow()))));
    Send({Key(VK_END, false), Key(VK_END, true), Key('X', false), Key('X', true)});
    QVERIFY(handled());
    if (busy)
        cad.rejectCalls(1000000);
    Send({Key(VK_CONTROL, false), Key(VK_RETURN, false), Key(VK_RETURN, true), Key(VK_CONTROL, true)});
    if (busy) {
        // Pelko waits for the CAD program and its window answers meanwhile: the calls
        // still come after it answered, and none has been taken.
        QVERIFY(QTest::qWaitFor([&] { return cad.rejectedCalls() >= 3; }, kWait));
        QVERIFY(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kWait, nullptr) != 0);
        const int32_t turnedAway = cad.rejectedCalls();
        QVERIFY(QTest::qWaitFor([&] { return cad.rejectedCalls() > turnedAway; }, kWait));
        QVERIFY(cad.writes().empty());
        cad.rejectCalls(0);  // the program is free again
    }
    if (!QTest::qWaitFor([&] { return !cad.writes().empty() && cad.writes().back().member == u"Regen"; }, kWait)) {
        QStringList members;
        for (const FakeWrite& write : cad.writes())
            members << QString::fromStdU16String(write.member);
        std::fprintf(stderr, "# seen: no write back: writes [%s]; Pelko's windows: %s; in front: %s\n",
                     qPrintable(members.join(',')), qPrintable(CaptionsOf(pelko)),
                     qPrintable(CaptionOf(GetForegroundWindow())));
        QFAIL("no write back");
    }

    PostMessageW(window, WM_CLOSE, 0, 0);
    QCOMPARE(pelko.waitForExit(), DWORD(0));

    QCOMPARE(cad.writes(), (std::vector<FakeWrite>{{u"SetTextString", a}, {u"Regen", u""}}));
    const auto texts = cad.texts();
    QCOMPARE(texts.size(), size_t(3));
    QCOMPARE(texts[0].second.text, std::u16string(u"A-01x"));
    QCOMPARE(texts[1].second.text, std::u16string(u"A-02"));
    QCOMPARE(texts[2].second.text, std::u16string(u"第３"));
    QSettings settings(ini, QSettings::IniFormat);
    QVERIFY(settings.contains("RozevUduv/Left"));
    QVERIFY(settings.contains("RozevUduv/Top"));
}

void TestPelkoExe::secondStartHandsItsDrawingOver()
{
    // Started beside the CAD program, then given a drawing by a second start, as when the
    // user opens a .dxf file with Pelko: the first copy shows it in its drawing window.
    const QString drawing = FakeCadServer::programFolder() + "/handed.dxf";
    QFile file(drawing);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(
        "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n40\n2.5\n1\nHANDED\n0\nENDSEC\n0\nEOF\n");
    file.close();

    Process pelko;
    StartPelko(pelko);
    HWND window = nullptr;
    QVERIFY(QTest::qWaitFor([&] { return (window = WindowOf(pelko)) != nullptr; }, kWait));
    QVERIFY(!WindowOf(pelko, L"handed.dxf"));

    Process second;
    StartPelko(second, drawing);
    QCOMPARE(second.waitForExit(), DWORD(0));
    QVERIFY(QTest::qWaitFor([&] { return WindowOf(pelko, L"handed.dxf - 図面") != nullptr; }, kWait));

    PostMessageW(window, WM_CLOSE, 0, 0);
    QCOMPARE(pelko.waitForExit(), DWORD(0));
    QFile::remove(drawing);
}

QTEST_GUILESS_MAIN(TestPelkoExe)
#include "tst_pelkoexe.moc"
