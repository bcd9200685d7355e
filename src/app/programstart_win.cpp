#include "programstart.h"

#include "app/windowsettings.h"
#include "host/busywait.h"
#include "win/comhost.h"
#include "win/foregroundwindow.h"

#include <QEventLoop>
#include <QTimer>

void StartProgram(PelkoProgram& program, const QString& drawing)
{
    if (!drawing.isEmpty()) {
        program.show(drawing);
        return;
    }
    // While the CAD program is busy and Pelko waits for it, Pelko's windows paint and
    // the abort button of a run works.
    host::busyWaiting().keepAlive = [](std::chrono::milliseconds pause) {
        QEventLoop loop;
        QTimer::singleShot(pause, &loop, &QEventLoop::quit);
        loop.exec();
    };
    // Another AutoCAD-compatible program is named in the settings file.
    const QString progId = WindowSettings(program.iniPath()).readText(QStringLiteral("Host"), QStringLiteral("ProgID"));
    // Kept for the life of the program: the commands reach the CAD program through them.
    static win::ComHostConnector cad(progId.isEmpty() ? win::kDefaultProgId : progId.toStdU16String());
    static win::Win32PlatformWindows windows;
    program.showWithHost(cad, windows);
}
