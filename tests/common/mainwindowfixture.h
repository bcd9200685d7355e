#pragma once
// The real main window driving a fake CAD program, with its messages recorded: what the
// host command tests share, whether the fake lives in memory (host/) or behind COM (win/).
// `Host` is made before the window and goes after it; it holds
//     drawing          the fake the tests build and pick from (addText, scriptPick)
//     windows          the platform window services the window uses
//     connector()      the host the window's commands drive
//     clearRecords()   forgets what the fake recorded (its writes and the like)

#include "app/Rore23_PelkoUnit.h"
#include "app/platformwindows.h"
#include "common/recordingmessages.h"
#include "fakedrawing.h"  // FakeText, of host_contract
#include "forms/messagepump.h"
#include "texts/PelkoUnit.h"

#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

template <typename Host> struct MainWindowFixture : Host {
    template <typename... HostArguments>
    explicit MainWindowFixture(HostArguments&&... arguments)
        : Host(std::forward<HostArguments>(arguments)...), form(dir.filePath(QStringLiteral("pelko.ini")))
    {
        MessagePump::instance().setInterval(std::chrono::milliseconds(0));  // events run at every step
        QLocale::setDefault(QLocale::c());
        textList.clear();
        form.setHost(&this->connector(), &this->windows);
    }
    ~MainWindowFixture() { textList.clear(); }

    host::WindowId mainWindow() { return QtPlatformWindows::idOf(&form); }

    // Adds the texts, picks them all and fetches them; then forgets what the fetch
    // recorded and showed. Returns the handles in list order.
    std::vector<std::u16string> fetch(const std::vector<FakeText>& texts)
    {
        std::vector<std::u16string> picked;
        for (const FakeText& text : texts)
            picked.push_back(this->drawing.addText(text));
        this->drawing.scriptPick(picked);
        form.SpeedButton1Click();
        this->clearRecords();
        messages.messages.clear();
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

    // An update or align run is over on every path: no run flag, no abort, the progress
    // label gone and the select-all button back in its place, and the list free.
    void verifyRunEnded() const
    {
        QVERIFY(!form.runFlag);
        QVERIFY(!form.SpeedButton5->isEnabled());
        QVERIFY(form.Label2->isHidden());
        QVERIFY(!form.SpeedButton3->isHidden());
        QVERIFY(!form.textListBusy);
    }

    QTemporaryDir dir;
    RecordingMessages messages;
    TPelkoMainForm form;
};
