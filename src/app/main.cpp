// Program entry: one copy only, the main window and the host it drives, the event
// loop. The one argument, a DXF drawing, is opened in the drawing window; given to a
// later start, it is handed to the copy that runs.
#include "app/pelkoprogram.h"
#include "app/programstart.h"
#include "app/singlecopy.h"
#include "app/windowsettings.h"
#include "forms/fonts.h"
#include "texts/PelkoUnit.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace {

// A later start hands the drawing it was given to the first copy and ends at once and
// silently, without a window. True when this start is the first copy, also when the first
// copy ended while this one waited for it.
bool IsFirstCopy(SingleCopy& singleCopy, int argc, char* argv[])
{
    if (singleCopy.tryAcquire())
        return true;
    const QCoreApplication later(argc, argv);
    const QString drawing = QCoreApplication::arguments().value(1);
    if (drawing.isEmpty())
        return false;
    // The path is resolved here: the first copy has a working folder of its own.
    const QString path = QFileInfo(drawing).absoluteFilePath();
    const SingleCopy::HandOff handOff = singleCopy.handOver(path);
    if (handOff == SingleCopy::HandOff::Refused)
        std::fputs(QStringLiteral("「%1」は開ける図面のファイルではありません。\n").arg(path).toLocal8Bit().constData(),
                   stderr);
    return handOff == SingleCopy::HandOff::FirstCopyEnded;
}

// The icon of both windows: the program's resource, drawn at several sizes.
QIcon ProgramIcon()
{
    QIcon icon;
    const QDir resources(QStringLiteral(":/"));
    for (const QString& name : resources.entryList({QStringLiteral("pelko-*.png")}))
        icon.addFile(resources.filePath(name));
    return icon;
}

}  // namespace

int main(int argc, char* argv[])
{
    SingleCopy singleCopy(QStringLiteral("TPelkoMainForm"));
    if (!IsFirstCopy(singleCopy, argc, argv))
        return 0;

    QApplication app(argc, argv);
    InstallFontSubstitutes();
    QApplication::setWindowIcon(ProgramIcon());
    // The interface is Japanese whatever the system language: Qt's own buttons and
    // file dialog too.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    PelkoProgram program(IniPathForExecutable(QApplication::applicationFilePath()));
    const QStringList arguments = QApplication::arguments();
    StartProgram(program, arguments.value(1));
    program.receiveDrawingsFrom(singleCopy);
    const int status = app.exec();
    textList.clear();
    return status;
}
