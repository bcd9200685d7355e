#include "windowplacement.h"

#include <algorithm>
#include <array>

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

}  // namespace cad
