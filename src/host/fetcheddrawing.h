#pragma once
// Which drawing the fetched records belong to. Handles repeat between drawings, so
// the write back and the align run work only in the drawing the texts were fetched
// from, and only while the records still belong to the editor lines.

#include "host/automation.h"

#include <string>

class TPelkoMainForm;

// The drawing as the program names it: its path, or its name while it was never saved.
std::u16string DrawingIdentity(const host::AcadDocument& document);

// Whether a command may write the lines into `document`: the records still belong to the
// lines, and they came from this drawing (or from none yet). When not, the user is told why.
bool MayWriteInto(TPelkoMainForm& form, const host::AcadDocument& document);
