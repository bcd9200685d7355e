// Waiting for a busy CAD program lets Pelko's events run between the calls.
#include "app/busywindows.h"
#include "host/busywait.h"

#include <QTest>
#include <QTimer>

class TestBusyWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eventsRunBetweenCalls();
};

void TestBusyWindows::eventsRunBetweenCalls()
{
    const host::BusyWaiting saved = host::busyWaiting();
    KeepWindowsLiveWhileWaiting();
    host::busyWaiting().step = std::chrono::milliseconds(1);

    // A posted event (a paint, a click on the abort button) runs in the pause after the
    // first call was turned away, before the second call.
    bool ran = false;
    QTimer::singleShot(0, this, [&] { ran = true; });
    int calls = 0;
    bool ranBeforeSecondCall = false;
    host::CallWhenFree("Test", [&] {
        if (++calls == 2)
            ranBeforeSecondCall = ran;
        return calls == 2;
    });
    host::busyWaiting() = saved;
    QVERIFY(ranBeforeSecondCall);
}

QTEST_MAIN(TestBusyWindows)
#include "tst_busywindows.moc"
