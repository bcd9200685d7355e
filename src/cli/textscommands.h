#pragma once
// pelko-texts: the TEXT entities of a DXF drawing from the command line.
//   list DRAWING.dxf              one text a line: handle, layer, alignment, x, y, z, string
//   apply DRAWING.dxf EDITS.tsv   sets the strings of the listed handles and saves
//   resave DRAWING.dxf OUT.dxf    writes the drawing back unchanged

#include "editsfile.h"

#include "dxf/dxfdocument.h"

#include <QStringList>

#include <vector>

namespace cli {

struct CommandResult {
    int exitCode = 0;
    QByteArray output;  ///< for standard output
    QString message;    ///< for standard error
};

// The output of list: one TEXT a line, the fields tab-separated and escaped (tsvfield.h).
QByteArray listTexts(const cad::DxfDocument& document);

// Sets the strings of `edits`, read from `editsName`; throws DxfError naming the line of
// an edit whose handle names no entity, names one an earlier line names, or whose string
// the text cannot take. Nothing is changed then.
void applyEdits(cad::DxfDocument& document, const std::vector<Edit>& edits, const QString& editsName);

// Runs one command (`arguments` without the program name). On any error nothing is
// written: exit code 1 (2 for wrong usage) and a message naming the file and line.
CommandResult runTexts(const QStringList& arguments);

}  // namespace cli
