#pragma once
// Where a window's frame goes on a screen: beside a first window without covering it,
// or at a remembered place that must still be on the screen and clear of the first window.

#include <QRect>
#include <QSize>

namespace cad {

// The smallest drawing window still worth working in.
inline constexpr QSize kMinimumFrame(320, 240);

// The frame of a window of `size` beside `anchor` (a window's frame) within `available`
// (the screen's free area), `gap` apart: to its right, else to its left, below or above,
// the first side with room for the whole window. Where no side has that room, the side
// where the window keeps the largest area, made smaller to fit, but not below `minimum`;
// only where no side has room even for that does the window cover part of the anchor.
QRect besideFrame(const QRect& anchor, QSize size, const QRect& available, int gap = 8, QSize minimum = kMinimumFrame);

// `frame` moved, and made smaller where it is larger than `available`, so that it lies
// entirely within `available`.
QRect fittedFrame(QRect frame, const QRect& available);

// A frame remembered from an earlier run: kept where it lies within `available` clear of
// `anchor`; moved onto `available` where that puts it clear of `anchor`; otherwise put
// beside `anchor` as besideFrame puts a window of its size.
QRect rememberedFrame(const QRect& frame, const QRect& anchor, const QRect& available, int gap = 8);

}  // namespace cad
