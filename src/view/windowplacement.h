#pragma once
// Where a window's frame goes on a screen: beside a first window without covering it,
// or at a remembered place that must still be on the screen.

#include <QRect>
#include <QSize>

namespace cad {

// The frame of a window of `size` beside `anchor` (a window's frame) within `available`
// (the screen's free area): to its right, else to its left, `gap` apart. Where neither
// side has the room, the side with more room, the window narrowed to it, down to
// `minimumWidth`; only a window that cannot narrow that far covers part of the anchor.
QRect besideFrame(const QRect& anchor, QSize size, const QRect& available, int gap = 8, int minimumWidth = 400);

// `frame` moved, and made smaller where it is larger than `available`, so that it lies
// entirely within `available`.
QRect fittedFrame(QRect frame, const QRect& available);

}  // namespace cad
