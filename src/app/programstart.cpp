#include "programstart.h"

void StartProgram(PelkoProgram& program, const QString& drawing)
{
    program.show(drawing);
}
