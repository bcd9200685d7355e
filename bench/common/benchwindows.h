#pragma once
// What the benchmarks that drive Pelko's real windows share: messages printed rather than
// shown in boxes that would wait for a click, the events a step leaves behind, the
// drawing of the command line, and the pick a user makes of every text.

#include "app/pelkoprogram.h"
#include "forms/messageservice.h"
#include "view/drawingcanvas.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <cstdio>

class PrintedMessages : public MessageService {
public:
    void ShowMessage(const QString& text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    void ShowError(const QString& text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
};

// Lets everything a step left behind run (repaints included): the user waits for that too.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// The drawing of the command line (PROGRAM DRAWING.dxf WORKFOLDER) copied into the work
// folder as `name`, so that a run never changes it; empty, having said why, when it cannot be.
inline QString copyOfDrawing(const QString& name)
{
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: %s DRAWING.dxf WORKFOLDER\n",
                     qPrintable(QFileInfo(arguments.value(0)).fileName()));
        return {};
    }
    const QString path = QDir(arguments[2]).filePath(name);
    QFile::remove(path);
    if (!QFile::copy(arguments[1], path)) {
        std::fprintf(stderr, "cannot copy %s\n", qPrintable(arguments[1]));
        return {};
    }
    return path;
}

// Shows the program's two windows and waits until the drawing window is on screen.
inline void showProgram(PelkoProgram& program)
{
    program.show();
    if (!QTest::qWaitForWindowExposed(&program.drawingView))
        std::fprintf(stderr, "the drawing window was not shown\n");
    settle();
}

// Makes, once "取得" waits for it, the pick a user makes of every text: a window dragged to
// the right over the whole canvas, then Enter. `seconds`, when given, receives its time.
inline void pickEverythingWhenAsked(cad::DrawingCanvas& canvas, double* seconds = nullptr)
{
    QTimer::singleShot(0, &canvas, [&canvas, seconds] {
        QElapsedTimer timer;
        timer.start();
        const QPoint from(1, 1);
        const QPoint to(canvas.width() - 2, canvas.height() - 2);
        QTest::mousePress(&canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(&canvas, to);
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, to);
        QTest::keyClick(&canvas, Qt::Key_Return);
        if (seconds)
            *seconds = timer.nsecsElapsed() / 1e9;
    });
}
