#pragma once
// The real main window driving an in-memory drawing, with its messages and
// window requests recorded, for the host command tests.

#include "app/Rore23_PelkoUnit.h"
#include "app/platformwindows.h"
#include "common/recordingmessages.h"
#include "fakedrawing.h"
#include "fakeplatformwindows.h"
#include "forms/messagepump.h"
#include "host/busywait.h"
#include "texts/PelkoUnit.h"

#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <string>
#include <vector>

struct CommandFixture {
    CommandFixture() : form(dir.filePath(QStringLiteral("pelko.ini")))
    {
        MessagePump::instance().setInterval(std::chrono::milliseconds(0));  // events run at every step
        QLocale::setDefault(QLocale::c());
        textList.clear();
        form.setHost(&drawing.connector(), &windows);
        host::busyWaiting().step = std::chrono::milliseconds(1);  // a busy spell passes quickly
    }
    ~CommandFixture()
    {
        textList.clear();
        host::busyWaiting().step = host::BusyWaiting().step;
        host::busyWaiting().limit = host::BusyWaiting().limit;
    }

    host::WindowId mainWindow() { return QtPlatformWindows::idOf(&form); }

    // Adds the texts, picks them all and fetches them; then forgets what the
    // fetch wrote, showed and asked of the windows. Returns the handles in list order.
    std::vector<std::u16string> fetch(const std::vector<FakeText>& texts)
    {
        std::vector<std::u16string> picked;
        for (const FakeText& text : texts)
            picked.push_back(drawing.addText(text));
        drawing.scriptPick(picked);
        form.SpeedButton1Click();
        drawing.clearWrites();
        messages.messages.clear();
        windows.foregrounds.clear();
        return handles();
    }

    // Texts "L0", "L1", ... in one column, `step` apart downwards from (0, 0).
    std::vector<std::u16string> fetchColumn(int count, double step = 10)
    {
        std::vector<FakeText> texts;
        for (int i = 0; i < count; ++i)
            texts.push_back({QStringLiteral("L%1").arg(i).toStdU16String(), u"0", 0, {0, -step * i, 0}, {}});
        return fetch(texts);
    }

    std::vector<std::u16string> handles() const
    {
        std::vector<std::u16string> result;
        for (const Pelko& record : textList)
            result.push_back(record.sHnd.toStdU16String());
        return result;
    }

    std::u16string textOf(const std::u16string& handle) const { return drawing.text(handle).text; }

    // An update or align run is over on every path: no run flag, no abort, the
    // progress label gone and the list free.
    void verifyRunEnded() const
    {
        QVERIFY(!form.runFlag);
        QVERIFY(!form.SpeedButton5->isEnabled());
        QVERIFY(form.Label2->isHidden());
        QVERIFY(!form.SpeedButton3->isHidden());
        QVERIFY(!form.textListBusy);
    }

    QTemporaryDir dir;
    FakeDrawing drawing;
    FakePlatformWindows windows;
    RecordingMessages messages;
    TPelkoMainForm form;
};
