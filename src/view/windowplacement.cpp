#include "windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>
#include <chrono>

namespace cad {

namespace {

enum class Side { Right, Left, Below, Above };

// The part of `available` on `side` of `anchor`, `gap` away from it.
QRect roomOn(Side side, const QRect& anchor, const QRect& available, int gap)
{
    QRect room = available;
    switch (side) {
    case Side::Right:
        room.setLeft(anchor.right() + 1 + gap);
        break;
    case Side::Left:
        room.setRight(anchor.left() - 1 - gap);
        break;
    case Side::Below:
        room.setTop(anchor.bottom() + 1 + gap);
        break;
    case Side::Above:
        room.setBottom(anchor.top() - 1 - gap);
        break;
    }
    return room & available;
}

// A window of `size` in `room`, against the anchor's edge and level with the anchor
// along it as far as `room` allows.
QRect frameIn(const QRect& room, Side side, QSize size, const QRect& anchor)
{
    const auto along = [](int start, int from, int to, int length) {
        return std::clamp(start, from, std::max(from, to + 1 - length));
    };
    switch (side) {
    case Side::Right:
        return QRect(QPoint(room.left(), along(anchor.top(), room.top(), room.bottom(), size.height())), size);
    case Side::Left:
        return QRect(
            QPoint(room.right() + 1 - size.width(), along(anchor.top(), room.top(), room.bottom(), size.height())),
            size);
    case Side::Below:
        return QRect(QPoint(along(anchor.left(), room.left(), room.right(), size.width()), room.top()), size);
    case Side::Above:
        return QRect(
            QPoint(along(anchor.left(), room.left(), room.right(), size.width()), room.bottom() + 1 - size.height()),
            size);
    }
    return QRect();
}

qint64 areaOf(QSize size)
{
    return qint64(std::max(size.width(), 0)) * std::max(size.height(), 0);
}

// How long the frames are watched for the window manager's framing after a placement is
// asked for.
constexpr std::chrono::milliseconds kFramingWatch{5000};

QMargins marginsOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

}  // namespace

QRect besideFrame(const QRect& anchor, QSize size, const QRect& available, int gap, QSize minimum)
{
    size = size.boundedTo(available.size());
    minimum = minimum.boundedTo(size);
    const std::array sides = {Side::Right, Side::Left, Side::Below, Side::Above};
    std::array<QRect, 4> rooms;
    for (size_t i = 0; i < sides.size(); ++i)
        rooms[i] = roomOn(sides[i], anchor, available, gap);

    // The side where the window keeps the largest area; the first such side on a tie,
    // so a side with room for all of it wins in the order of `sides`.
    size_t best = sides.size();
    QSize bestSize;
    for (size_t i = 0; i < sides.size(); ++i) {
        const QSize fitting = size.boundedTo(rooms[i].size());
        if (fitting.width() >= minimum.width() && fitting.height() >= minimum.height()
            && (best == sides.size() || areaOf(fitting) > areaOf(bestSize))) {
            best = i;
            bestSize = fitting;
        }
    }
    if (best < sides.size())
        return frameIn(rooms[best], sides[best], bestSize, anchor);

    // No side has room even for the smallest window: the smallest window on the side with
    // the most room, covering as little of the anchor as it can.
    best = size_t(std::max_element(rooms.begin(), rooms.end(),
                                   [](const QRect& a, const QRect& b) { return areaOf(a.size()) < areaOf(b.size()); })
                  - rooms.begin());
    QRect room = rooms[best];
    if (room.isEmpty())
        room = available;
    return fittedFrame(frameIn(room, sides[best], minimum, anchor), available);
}

QRect fittedFrame(QRect frame, const QRect& available)
{
    frame.setSize(frame.size().boundedTo(available.size()));
    frame.moveTo(std::clamp(frame.left(), available.left(), available.right() + 1 - frame.width()),
                 std::clamp(frame.top(), available.top(), available.bottom() + 1 - frame.height()));
    return frame;
}

QRect rememberedFrame(const QRect& frame, const QRect& anchor, const QRect& available, int gap)
{
    const QRect fitted = fittedFrame(frame, available);
    if (!fitted.intersects(anchor))
        return fitted;
    return besideFrame(anchor, frame.size(), available, gap);
}

WindowPlacer::WindowPlacer(QWidget& window) : window_(window)
{
    check_.setInterval(100);
    QObject::connect(&check_, &QTimer::timeout, &check_, [this] { checkPlacement(); });
}

void WindowPlacer::pairWith(QWidget* mainWindow)
{
    mainWindow_ = mainWindow;
}

void WindowPlacer::placeBeside(const QWidget& mainWindow)
{
    const QSize client = window_.size();
    place([this, client, anchor = QPointer<const QWidget>(&mainWindow)] {
        if (!anchor)
            return window_.frameGeometry();
        const QScreen* screen = anchor->screen() ? anchor->screen() : QGuiApplication::primaryScreen();
        return besideFrame(anchor->frameGeometry(), client.grownBy(frameMargins()), screen->availableGeometry());
    });
}

void WindowPlacer::placeFrame(const QRect& frame)
{
    place([this, frame] {
        const QScreen* screen = QGuiApplication::screenAt(frame.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const QRect mainFrame = mainWindow_ ? mainWindow_->frameGeometry() : QRect();
        return rememberedFrame(frame, mainFrame, screen->availableGeometry());
    });
}

QRect WindowPlacer::normalFrame() const
{
    return window_.normalGeometry().marginsAdded(frameMargins());
}

QMargins WindowPlacer::frameMargins() const
{
    // Known once the window has been shown; until then the main window's frame, which
    // the window system draws alike, stands in.
    const QMargins own = marginsOf(window_);
    return own.isNull() && mainWindow_ ? marginsOf(*mainWindow_) : own;
}

int WindowPlacer::framedWindows() const
{
    return int(!marginsOf(window_).isNull()) + int(mainWindow_ && !marginsOf(*mainWindow_).isNull());
}

void WindowPlacer::place(std::function<QRect()> placement)
{
    placement_ = std::move(placement);
    // A window manager frames a window some time after it is shown, and may do so without
    // moving it: Qt then tells of no move.
    watch_.setRemainingTime(kFramingWatch);
    check_.start();
    applyPlacement();
}

void WindowPlacer::applyPlacement()
{
    // Until the window system has framed the window and the main window, their frames
    // are guesses; the placement is made again as each frame becomes known.
    const QRect frame = placement_();
    placedWithFramed_ = framedWindows();
    if (placedWithFramed_ == (mainWindow_ ? 2 : 1)) {
        placement_ = nullptr;
        check_.stop();
    }
    window_.resize(frame.size().shrunkBy(frameMargins()));
    window_.move(frame.topLeft());  // the frame's top left
}

void WindowPlacer::placeAgainOnceFramed()
{
    if (placement_ && framedWindows() > placedWithFramed_)
        applyPlacement();
}

void WindowPlacer::checkPlacement()
{
    placeAgainOnceFramed();
    if (watch_.hasExpired())
        check_.stop();
}

}  // namespace cad
