#include "programstart.h"

#include "app/windowsettings.h"
#include "win/comhost.h"
#include "win/foregroundwindow.h"

void StartProgram(PelkoProgram& program, const QString& drawing)
{
    if (!drawing.isEmpty()) {
        program.show(drawing);
        return;
    }
    // Another AutoCAD-compatible program is named in the settings file.
    const QString progId = WindowSettings(program.iniPath()).readText(QStringLiteral("Host"), QStringLiteral("ProgID"));
    // Kept for the life of the program: the commands reach the CAD program through them.
    static win::ComHostConnector cad(progId.isEmpty() ? win::kDefaultProgId : progId.toStdU16String());
    static win::Win32PlatformWindows windows;
    program.showWithHost(cad, windows);
}
