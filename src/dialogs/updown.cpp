#include "updown.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace {

QToolButton* makeArrow(Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

}  // namespace

UpDown::UpDown(QLineEdit* associate, int minimum, int maximum, int position, QWidget* parent)
    : QWidget(parent), associate_(associate), down_(makeArrow(Qt::LeftArrow, this)),
      up_(makeArrow(Qt::RightArrow, this)), minimum_(minimum), maximum_(maximum), position_(minimum)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(down_);
    layout->addWidget(up_);
    connect(down_, &QToolButton::clicked, this, [this] { setPosition(position_ - 1); });
    connect(up_, &QToolButton::clicked, this, [this] { setPosition(position_ + 1); });
    connect(associate_, &QLineEdit::textChanged, this, &UpDown::associateChanged);
    associate_->installEventFilter(this);
    setPosition(position);
}

int UpDown::position() const
{
    return position_;
}

void UpDown::setPosition(int position)
{
    position_ = std::clamp(position, minimum_, maximum_);
    associate_->setText(QString::number(position_));
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == associate_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            setPosition(position_ + (key == Qt::Key_Up ? 1 : -1));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::associateChanged(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok && value >= minimum_ && value <= maximum_)
        position_ = value;
}
