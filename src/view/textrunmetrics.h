#pragma once
// Where a TEXT's run lies, measured with the one font every text is laid out in: the map
// from the font's pixels onto the world and the run's box. The metrics of each character
// are measured once and kept, so that reading a large drawing again costs no shaping.
// The user interface thread only.

#include "entityshape.h"

#include <QFont>
#include <QRectF>
#include <QTransform>

namespace cad {

// Texts are laid out at this font's pixel size and scaled to their height.
const QFont& textFont();

// The layout font's cap height and descent, asked for at every text read and drawn: the
// font engine looks them up in the font's tables each time.
struct LayoutMetrics {
    double capHeight;
    double descent;
};
const LayoutMetrics& layoutMetrics();

struct PlacedRun {
    QTransform glyphs;  ///< font pixels (Y down, baseline at 0) to world
    QRectF ink;         ///< the run's box in font pixels: the cap height and descent, and any ink beyond
};

// The run of `text` as its height, width factor, obliqueness, mirroring, justification
// and plane place it.
PlacedRun placeRun(const TextShape& text);

}  // namespace cad
