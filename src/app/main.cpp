// Program entry: one copy only, the main window, the event loop.
#include "app/Rore23_PelkoUnit.h"
#include "app/fonts.h"
#include "app/platformwindows.h"
#include "app/singlecopy.h"
#include "app/windowsettings.h"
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
    TPelkoMainForm mainForm(IniPathForExecutable(QApplication::applicationFilePath()));
    mainForm.platformWindows = &platformWindows;  // the drawing host's connector is not attached yet
    mainForm.show();
    const int status = app.exec();
    textList.clear();
    return status;
}
