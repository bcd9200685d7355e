#pragma once
// Which host the main window drives when the program starts. Given a drawing, the
// embedded drawing host with its window, everywhere; without one, on Windows the
// CAD program running beside Pelko, elsewhere the empty drawing window.

#include "app/pelkoprogram.h"

#include <QString>

void StartProgram(PelkoProgram& program, const QString& drawing);
