#pragma once
// Window services for the host commands on Qt: bringing a top-level window of
// this process to the front, and a pause that keeps windows painted.

#include "host/automation.h"

#include <QWidget>

class QtPlatformWindows : public host::PlatformWindows {
public:
    void ForceForeground(host::WindowId window) override;
    void Wait(int32_t milliseconds) override;

    static host::WindowId idOf(QWidget* window);
};
