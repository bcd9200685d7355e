#include "linenumbergutter.h"

#include "forms/lineeditor.h"

#include <QPainter>

#include <algorithm>

LineNumberGutter::LineNumberGutter(const LineEditor& editor, QWidget* parent) : QFrame(parent), editor_(editor)
{
    // Framed like the editor beside it, so that their lines stand at the same height.
    setFrameStyle(editor.frameStyle());
    setFocusPolicy(Qt::NoFocus);
}

QStringList LineNumberGutter::lines() const
{
    QStringList numbers;
    numbers.reserve(count_);
    for (int32_t n = 1; n <= count_; ++n)
        numbers.append(QString::number(n));
    return numbers;
}

void LineNumberGutter::setLineCount(int32_t count)
{
    count_ = std::max(count, 0);
    update();
}

void LineNumberGutter::appendNumbersTo(int32_t last)
{
    if (last <= count_)
        return;
    count_ = last;
    update();
}

void LineNumberGutter::scrollToFirstVisibleLine(int32_t line)
{
    const int32_t first = std::clamp(line, 0, std::max(count_ - 1, 0));
    if (first == first_)
        return;
    first_ = first;
    update();
}

QRect LineNumberGutter::rowRect(int32_t line) const
{
    // The editor's first visible line, seen from here: the same rows follow below it.
    const QPoint viewport = mapFromGlobal(editor_.viewport()->mapToGlobal(QPoint(0, 0)));
    const qreal height = editor_.lineHeight();
    const qreal top = viewport.y() + editor_.firstVisibleLineTop() + (line - first_) * height;
    const QRect inside = contentsRect();
    return QRectF(inside.left(), top, inside.width() - editor_.document()->documentMargin(), height).toAlignedRect();
}

void LineNumberGutter::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inside = contentsRect();
    painter.fillRect(inside, QColor(192, 192, 192));
    painter.setClipRect(inside);
    painter.setFont(font());
    painter.setPen(Qt::white);
    for (int32_t line = first_; line < count_; ++line) {
        const QRect row = rowRect(line);
        if (row.top() > inside.bottom())
            break;
        painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, QString::number(line + 1));
    }
}
