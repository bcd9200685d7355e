#include "programstart.h"

#include "win/comhost.h"
#include "win/foregroundwindow.h"

void StartProgram(PelkoProgram& program, const QString& drawing)
{
    if (!drawing.isEmpty()) {
        program.show(drawing);
        return;
    }
    // Kept for the life of the program: the commands reach the CAD program through them.
    static win::ComHostConnector cad;
    static win::Win32PlatformWindows windows;
    program.showWithHost(cad, windows);
}
