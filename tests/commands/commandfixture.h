#pragma once
// The real main window driving an in-memory drawing, with its messages and
// window requests recorded, for the host command tests.

#include "common/mainwindowfixture.h"
#include "fakedrawing.h"
#include "fakeplatformwindows.h"
#include "host/busywait.h"

#include <chrono>
#include <string>

struct InMemoryHost {
    InMemoryHost() { host::busyWaiting().step = std::chrono::milliseconds(1); }  // a busy spell passes quickly
    ~InMemoryHost()
    {
        host::busyWaiting().step = host::BusyWaiting().step;
        host::busyWaiting().limit = host::BusyWaiting().limit;
    }

    host::HostConnector& connector() { return drawing.connector(); }
    void clearRecords()
    {
        drawing.clearWrites();
        windows.foregrounds.clear();
    }

    std::u16string textOf(const std::u16string& handle) const { return drawing.text(handle).text; }

    FakeDrawing drawing;
    FakePlatformWindows windows;
};

using CommandFixture = MainWindowFixture<InMemoryHost>;
