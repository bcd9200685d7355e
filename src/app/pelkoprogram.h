#pragma once
// The program's two windows and what they share: the main window drives the
// embedded drawing host, whose drawing window shows the drawing and takes picks.

#include "app/Rore23_PelkoUnit.h"
#include "app/platformwindows.h"
#include "drawing/drawinghost.h"
#include "view/drawingview.h"

class SingleCopy;

class PelkoProgram {
public:
    // `iniPath`: the main window's settings file.
    explicit PelkoProgram(const QString& iniPath);

    // Shows the main window at its place and the drawing window at the place it had
    // when it last closed, or else beside the main window, and opens `drawing` when one
    // is given.
    void show(const QString& drawing = QString());
    // Shows the main window alone, driving `host`: the CAD program running beside it.
    void showWithHost(host::HostConnector& host, host::PlatformWindows& windows);

    // Opens the drawings that later starts hand to this copy (openHandedDrawing).
    void receiveDrawingsFrom(SingleCopy& singleCopy);
    // Both windows come to the front and the drawing opens in place of the one shown,
    // after the question about unsaved changes. While a pick or a run works on the
    // drawing shown it waits: the run is asked to stop, the pick is the user's to end.
    // A drawing handed over while another waits takes its place. A copy driving the CAD
    // program turns to the drawing window and its drawing from then on.
    void openHandedDrawing(const QString& path);

    const QString& iniPath() const { return iniPath_; }

    QtPlatformWindows platformWindows;
    cad::DrawingHostConnector drawingHost;
    TPelkoMainForm mainForm;
    cad::DrawingView drawingView;

private:
    void openHandedDrawingWhenFree();
    void showDrawingWindow();
    void saveDrawingWindowPlace() const;

    QString iniPath_;
    QString handedDrawing_;  ///< handed over and not opened yet
};
