// While the main window waits for a busy CAD program, its events run between the calls:
// it paints, and a click on the abort button is taken.
#include "app/Rore23_PelkoUnit.h"
#include "host/busywait.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestBusyWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eventsRunBetweenCalls();
};

void TestBusyWindows::eventsRunBetweenCalls()
{
    const QTemporaryDir dir;
    const TPelkoMainForm form(dir.filePath(QStringLiteral("pelko.ini")));
    const host::BusyWaiting saved = host::busyWaiting();
    host::busyWaiting().step = std::chrono::milliseconds(1);

    // A posted event runs in the pause after the first call was turned away, before the second.
    bool ran = false;
    QTimer::singleShot(0, this, [&] { ran = true; });
    int calls = 0;
    bool ranBeforeSecondCall = false;
    host::CallWhenFree("Test", [&] {
        if (++calls == 2)
            ranBeforeSecondCall = ran;
        return calls == 2;
    });
    host::busyWaiting().step = saved.step;
    QVERIFY(ranBeforeSecondCall);
}

QTEST_MAIN(TestBusyWindows)
#include "tst_busywindows.moc"
