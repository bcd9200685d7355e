#include "pelkoprogram.h"

#include "texts/PelkoUnit.h"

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

void PelkoProgram::showWithHost(host::HostConnector& host, host::PlatformWindows& windows)
{
    mainForm.hostConnector = &host;
    mainForm.platformWindows = &windows;
    mainForm.show();
}
