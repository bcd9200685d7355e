#pragma once
// The program's two windows and what they share: the main window drives the
// embedded drawing host, whose drawing window shows the drawing and takes picks.

#include "app/Rore23_PelkoUnit.h"
#include "app/platformwindows.h"
#include "drawing/drawinghost.h"
#include "view/drawingview.h"

class PelkoProgram {
public:
    // `iniPath`: the main window's settings file.
    explicit PelkoProgram(const QString& iniPath);

    // Shows the main window at its place and the drawing window beside it, and
    // opens `drawing` when one is given.
    void show(const QString& drawing = QString());
    // Shows the main window alone, driving `host`: the CAD program running beside it.
    void showWithHost(host::HostConnector& host, host::PlatformWindows& windows);

    QtPlatformWindows platformWindows;
    cad::DrawingHostConnector drawingHost;
    TPelkoMainForm mainForm;
    cad::DrawingView drawingView;
};
