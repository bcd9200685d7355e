#pragma once
// The real main window driving the fake CAD program through the COM host, with the
// Windows window services and its messages recorded.

#include "common/mainwindowfixture.h"
#include "fakecadserver.h"
#include "seenbyuser.h"
#include "win/comhost.h"
#include "win/foregroundwindow.h"

#include <QStringList>
#include <QTest>

// The fake CAD program a test program starts once, emptied for each test.
struct ComHost {
    explicit ComHost(FakeCadServer& server) : drawing(server) { drawing.reset(); }

    host::HostConnector& connector() { return comConnector; }
    void clearRecords() { drawing.clearWrites(); }

    // The string of each live text of the CAD drawing, in the order they were made.
    QStringList drawingTexts()
    {
        QStringList strings;
        for (const auto& [handle, text] : drawing.texts())
            strings.append(QString::fromStdU16String(text.text));
        return strings;
    }

    FakeCadServer& drawing;
    win::ComHostConnector comConnector;
    win::Win32PlatformWindows windows;
};

// On screen, for the foreground-window checks.
struct ComCommandFixture : MainWindowFixture<ComHost> {
    explicit ComCommandFixture(FakeCadServer& server) : MainWindowFixture(server)
    {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    ~ComCommandFixture()
    {
        // What the user would have seen, for the record of the run.
        for (const QString& text : messages.messages)
            PrintSeen(QStringLiteral("message box"), text);
        for (const QString& text : messages.errors)
            PrintSeen(QStringLiteral("error box"), text);
    }
};
