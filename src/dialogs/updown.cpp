#include "updown.h"

#include <QHBoxLayout>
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
    : QWidget(parent),
      associate_(associate),
      down_(makeArrow(Qt::LeftArrow, this)),
      up_(makeArrow(Qt::RightArrow, this)),
      minimum_(minimum),
      maximum_(maximum),
      position_(minimum)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(down_);
    layout->addWidget(up_);
    connect(down_, &QToolButton::clicked, this, [this] { setPosition(position_ - 1); });
    connect(up_, &QToolButton::clicked, this, [this] { setPosition(position_ + 1); });
    connect(associate_, &QLineEdit::textChanged, this, &UpDown::associateChanged);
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

void UpDown::associateChanged(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok && value >= minimum_ && value <= maximum_)
        position_ = value;
}
