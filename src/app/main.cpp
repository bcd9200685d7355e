// Program entry: one copy only, the main window and the host it drives, the event
// loop. The one argument, a DXF drawing, is opened in the drawing window.
#include "app/fonts.h"
#include "app/pelkoprogram.h"
#include "app/programstart.h"
#include "app/singlecopy.h"
#include "app/windowsettings.h"
#include "texts/PelkoUnit.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    // A second start ends at once and silently, before any window or message.
    SingleCopyLock singleCopy(QStringLiteral("TPelkoMainForm"));
    if (!singleCopy.tryAcquire())
        return 0;

    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Pelko"));
    InstallFontSubstitutes();
    // The interface is Japanese whatever the system language: Qt's own buttons and
    // file dialog too.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    PelkoProgram program(IniPathForExecutable(QApplication::applicationFilePath()));
    const QStringList arguments = QApplication::arguments();
    StartProgram(program, arguments.value(1));
    const int status = app.exec();
    textList.clear();
    return status;
}
