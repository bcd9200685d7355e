#include "windowplacement.h"

#include <algorithm>

namespace cad {

QRect besideFrame(const QRect& anchor, QSize size, const QRect& available, int gap, int minimumWidth)
{
    size = size.boundedTo(available.size());
    const int top = std::clamp(anchor.top(), available.top(), available.bottom() + 1 - size.height());
    const int rightRoom = available.right() - anchor.right() - gap;
    const int leftRoom = anchor.left() - available.left() - gap;
    const bool right = rightRoom >= size.width() || (leftRoom < size.width() && rightRoom >= leftRoom);
    const int room = right ? rightRoom : leftRoom;
    size.setWidth(std::clamp(room, std::min(minimumWidth, size.width()), size.width()));
    int left = right ? anchor.right() + 1 + gap : anchor.left() - gap - size.width();
    left = std::clamp(left, available.left(), available.right() + 1 - size.width());
    return QRect(QPoint(left, top), size);
}

QRect fittedFrame(QRect frame, const QRect& available)
{
    frame.setSize(frame.size().boundedTo(available.size()));
    frame.moveTo(std::clamp(frame.left(), available.left(), available.right() + 1 - frame.width()),
                 std::clamp(frame.top(), available.top(), available.bottom() + 1 - frame.height()));
    return frame;
}

}  // namespace cad
