#include "pelkoprogram.h"

#include "app/singlecopy.h"
#include "texts/PelkoUnit.h"

#include <QTimer>

namespace {
// How often a handed-over drawing looks whether the drawing shown is free.
constexpr int kRetryMilliseconds = 100;
}  // namespace

PelkoProgram::PelkoProgram(const QString& iniPath) : mainForm(iniPath), drawingView(drawingHost)
{
    mainForm.hostConnector = &drawingHost;
    mainForm.platformWindows = &platformWindows;
    QObject::connect(&mainForm, &TPelkoMainForm::caretTextChanged, &drawingView,
                     &cad::DrawingView::highlightCaretText);
    // Records of the drawing shown before would name texts of the new one by chance.
    QObject::connect(&drawingView, &cad::DrawingView::drawingOpened, &mainForm, [] { textList.clear(); });
    // An update or align run works on the drawing: closing or replacing it stops the
    // run first, and the drawing goes with the next request.
    drawingView.runOnDrawing = [this] {
        if (!mainForm.textListBusy)
            return false;
        mainForm.runFlag = false;
        return true;
    };
    drawingView.pairWith(&mainForm);
}

void PelkoProgram::show(const QString& drawing)
{
    mainForm.show();
    drawingView.placeBeside(mainForm);
    drawingView.show();
    if (!drawing.isEmpty())
        drawingView.openDrawing(drawing);
}

void PelkoProgram::receiveDrawingsFrom(SingleCopy& singleCopy)
{
    singleCopy.listen();
    QObject::connect(&singleCopy, &SingleCopy::drawingHandedOver, &mainForm,
                     [this](const QString& path) { openHandedDrawing(path); });
}

void PelkoProgram::openHandedDrawing(const QString& path)
{
    platformWindows.ForceForeground(QtPlatformWindows::idOf(&mainForm));
    platformWindows.ForceForeground(QtPlatformWindows::idOf(&drawingView));
    const bool waiting = !handedDrawing_.isEmpty();
    handedDrawing_ = path;
    if (!waiting)
        openHandedDrawingWhenFree();
}

void PelkoProgram::openHandedDrawingWhenFree()
{
    if (drawingView.isPicking() || mainForm.textListBusy) {
        mainForm.runFlag = false;
        QTimer::singleShot(kRetryMilliseconds, &mainForm, [this] { openHandedDrawingWhenFree(); });
        return;
    }
    // A drawing handed over while the question about unsaved changes is up goes next.
    QString path;
    do {
        path = handedDrawing_;
        drawingView.replaceDrawing(path);
    } while (handedDrawing_ != path);
    handedDrawing_.clear();
}
