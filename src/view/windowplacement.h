#pragma once
// Where a window's frame goes on a screen: beside a first window without covering it,
// or at a remembered place that must still be on the screen and clear of the first window;
// and the placer that puts the drawing window's frame there while the window system is
// still framing the two windows.

#include <QDeadlineTimer>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <functional>

class QWidget;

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

// Puts a window's frame where a placement says, now and again as the frames of the window
// and of the main window it is paired with become known: a window manager frames a window
// some time after it is shown, and until then the frames are guesses. The window tells
// it of its own moves and of the main window's moves and resizes.
class WindowPlacer {
public:
    explicit WindowPlacer(QWidget& window);

    void pairWith(QWidget* mainWindow);
    // Puts the window, frame and all, beside `mainWindow` on its screen, not covering it.
    void placeBeside(const QWidget& mainWindow);
    // Puts the window's frame at `frame`, moved and made smaller as needed to lie entirely
    // on the screen it is on (the primary screen when it is on none); where it would still
    // cover the paired main window, beside that instead (as placeBeside, at its size).
    void placeFrame(const QRect& frame);
    // The frame the window has in its normal state (not minimised or maximised).
    QRect normalFrame() const;
    // Places the window again when a frame has become known since the placement was made.
    void placeAgainOnceFramed();

private:
    QMargins frameMargins() const;
    // How many of the window and the main window the window system has framed.
    int framedWindows() const;
    void place(std::function<QRect()> placement);
    void applyPlacement();
    void checkPlacement();  ///< placeAgainOnceFramed, while check_ runs

    QWidget& window_;
    QPointer<QWidget> mainWindow_;
    std::function<QRect()> placement_;  ///< made before both windows were framed
    int placedWithFramed_ = 0;          ///< framedWindows() when it was last made
    QDeadlineTimer watch_;              ///< until then check_ looks at the frames
    QTimer check_;
};

}  // namespace cad
