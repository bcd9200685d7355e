#pragma once
// Which drawing the fetched records belong to. Handles repeat between drawings, so
// the write back and the align run work only in the drawing the texts were fetched
// from, and only while the records still belong to the editor lines.

#include "host/automation.h"

#include <string>

// The drawing as the program names it: its path, or its name while it was never saved.
std::u16string DrawingIdentity(const host::AcadDocument& document);

class FetchedDrawing {
public:
    // The records now come from the drawing of `identity` (DrawingIdentity).
    void fetchedFrom(std::u16string identity);
    // The records name texts the lines no longer stand for: the next update or align
    // asks for a fetch first.
    void untie();
    // Whether a command may write the lines into `document`: the records still belong to
    // the lines, and they came from this drawing (or from none yet). When not, the user
    // is told why.
    bool mayWriteInto(const host::AcadDocument& document) const;

private:
    std::u16string identity_;  ///< empty before the first fetch
    bool untied_ = false;
};
