#include "busywindows.h"

#include "host/busywait.h"

#include <QEventLoop>
#include <QTimer>

void KeepWindowsLiveWhileWaiting()
{
    host::busyWaiting().keepAlive = [](std::chrono::milliseconds pause) {
        QEventLoop loop;
        QTimer::singleShot(pause, &loop, &QEventLoop::quit);
        loop.exec();
    };
}
