#pragma once
// pelko-texts: the TEXT entities of a DXF drawing from the command line.
//   list DRAWING.dxf              one text a line: handle, layer, alignment, x, y, z, string
//   apply DRAWING.dxf EDITS.tsv   sets the strings of the listed handles and saves
//   resave DRAWING.dxf OUT.dxf    writes the drawing back unchanged

#include <QStringList>

#include <string>

namespace cli {

struct CommandResult {
    int exitCode = 0;
    QByteArray output;   ///< for standard output
    QString message;     ///< for standard error
};

// Runs one command (`arguments` without the program name). On any error nothing is
// written: exit code 1 (2 for wrong usage) and a message naming the file and line.
CommandResult runTexts(const QStringList& arguments);

}  // namespace cli
