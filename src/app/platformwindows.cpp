#include "platformwindows.h"

#include <QEventLoop>
#include <QTimer>

void QtPlatformWindows::ForceForeground(host::WindowId window)
{
    QWidget* widget = QWidget::find(static_cast<WId>(window));
    if (!widget)
        return;
    widget = widget->window();
    if (widget->isMinimized())
        widget->showNormal();
    widget->raise();
    widget->activateWindow();
}

void QtPlatformWindows::Wait(int32_t milliseconds)
{
    // Painting and timers go on; the user's clicks wait, as they would in a sleep.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

host::WindowId QtPlatformWindows::idOf(QWidget* window)
{
    return static_cast<host::WindowId>(window->window()->winId());
}
