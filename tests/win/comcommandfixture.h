#pragma once
// The real main window driving the fake CAD program through the COM host, with the
// Windows window services and its messages recorded.

#include "app/Rore23_PelkoUnit.h"
#include "app/platformwindows.h"
#include "common/recordingmessages.h"
#include "fakecadserver.h"
#include "forms/messagepump.h"
#include "seenbyuser.h"
#include "texts/PelkoUnit.h"
#include "win/comhost.h"
#include "win/foregroundwindow.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>

struct ComCommandFixture {
    explicit ComCommandFixture(FakeCadServer& server) : cad(server), form(dir.filePath(QStringLiteral("pelko.ini")))
    {
        MessagePump::instance().setInterval(std::chrono::milliseconds(0));  // events run at every step
        QLocale::setDefault(QLocale::c());
        textList.clear();
        cad.reset();
        form.hostConnector = &connector;
        form.platformWindows = &windows;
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
        textList.clear();
    }

    // Adds the texts, picks them all and fetches them; then forgets the writes and
    // messages of the fetch. Returns the handles in list order.
    std::vector<std::u16string> fetch(const std::vector<FakeText>& texts)
    {
        std::vector<std::u16string> picked;
        for (const FakeText& text : texts)
            picked.push_back(cad.addText(text));
        cad.scriptPick(picked);
        form.SpeedButton1Click();
        cad.clearWrites();
        messages.messages.clear();
        return handles();
    }

    // Texts "L0", "L1", ... in one column, 10 apart downwards from (0, 0).
    std::vector<std::u16string> fetchColumn(int count)
    {
        std::vector<FakeText> texts;
        for (int i = 0; i < count; ++i)
            texts.push_back({QStringLiteral("L%1").arg(i).toStdU16String(), u"0", 0, {0, -10.0 * i, 0}, {}});
        return fetch(texts);
    }

    std::vector<std::u16string> handles() const
    {
        std::vector<std::u16string> result;
        for (const Pelko& record : textList)
            result.push_back(record.sHnd.toStdU16String());
        return result;
    }

    // The string of each live text of the CAD drawing, in the order they were made.
    QStringList drawingTexts()
    {
        QStringList strings;
        for (const auto& [handle, text] : cad.texts())
            strings.append(QString::fromStdU16String(text.text));
        return strings;
    }

    // An update or align run is over: no run flag, no abort, the progress label gone.
    void verifyRunEnded() const
    {
        QVERIFY(!form.runFlag);
        QVERIFY(!form.SpeedButton5->isEnabled());
        QVERIFY(form.Label2->isHidden());
        QVERIFY(!form.textListBusy);
    }

    FakeCadServer& cad;
    QTemporaryDir dir;
    win::ComHostConnector connector;
    win::Win32PlatformWindows windows;
    RecordingMessages messages;
    TPelkoMainForm form;
};
