// Program entry: one copy only, the main window and the drawing window beside it, the
// event loop. The one argument, a DXF drawing, is opened in the drawing window.
#include "app/Rore23_PelkoUnit.h"
#include "app/fonts.h"
#include "app/platformwindows.h"
#include "app/singlecopy.h"
#include "app/windowsettings.h"
#include "cad/drawinghost.h"
#include "cad/drawingview.h"
#include "texts/PelkoUnit.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // A second start ends at once and silently, before any window or message.
    SingleCopyLock singleCopy(QStringLiteral("TPelkoMainForm"));
    if (!singleCopy.tryAcquire())
        return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Pelko"));
    InstallFontSubstitutes();

    QtPlatformWindows platformWindows;
    cad::DrawingHostConnector drawingHost;
    TPelkoMainForm mainForm(IniPathForExecutable(QApplication::applicationFilePath()));
    cad::DrawingView drawingView(drawingHost);
    mainForm.hostConnector = &drawingHost;
    mainForm.platformWindows = &platformWindows;
    QObject::connect(&mainForm, &TPelkoMainForm::caretTextChanged, &drawingView, &cad::DrawingView::highlightCaretText);
    // Records of the drawing shown before would name texts of the new one by chance.
    QObject::connect(&drawingView, &cad::DrawingView::drawingOpened, &mainForm, [&mainForm] {
        if (!mainForm.textListBusy)
            textList.clear();
    });
    drawingView.pairWith(&mainForm);

    mainForm.show();
    drawingView.placeBeside(mainForm);
    drawingView.show();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1)
        drawingView.openDrawing(arguments.at(1));

    const int status = app.exec();
    textList.clear();
    return status;
}
