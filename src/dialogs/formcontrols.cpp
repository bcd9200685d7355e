#include "formcontrols.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// An edit that selects its whole text when the focus comes to it from the keyboard or
// the program, not when it is clicked or its window comes back to the front.
class FormEdit final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        switch (event->reason()) {
        case Qt::MouseFocusReason:
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
            break;
        default:
            selectAll();
        }
    }
};

// A push button that Enter presses while it has the focus, as Space does.
class FormButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

}  // namespace

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    auto* button = new FormButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    // A dialog would otherwise make its first auto-default button the default one.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* MakeEdit(QWidget* parent, const QString& name, const QString& text, const QRect& place,
                    Qt::Alignment alignment, const QFont& font, InputMethod inputMethod)
{
    auto* edit = new FormEdit(text, parent);
    edit->setObjectName(name);
    edit->setGeometry(place);
    edit->setAlignment(alignment);
    edit->setFont(font);
    edit->setAttribute(Qt::WA_InputMethodEnabled, inputMethod == InputMethod::On);
    return edit;
}

QRadioButton* MakeRadioButton(QWidget* parent, const QString& name, const QString& caption, const QRect& place)
{
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    const auto tabStop = [button](bool checked) { button->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus); };
    tabStop(false);
    QObject::connect(button, &QRadioButton::toggled, button, tabStop);
    return button;
}

std::tuple<QToolButton*, QToolButton*, QToolButton*> MakeRadixButtons(QWidget* parent, std::array<int, 3> lefts,
                                                                      int top)
{
    static const char16_t* const captions[] = {u"10 進", u"16 進", u"8 進"};
    auto* group = new QButtonGroup(parent);  // exclusive
    std::array<QToolButton*, 3> buttons{};
    for (int i = 0; i < 3; ++i) {
        auto* button = new QToolButton(parent);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        button->setText(QString::fromUtf16(captions[i]));
        button->setGeometry(lefts[size_t(i)], top, 43, 22);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        group->addButton(button);
        buttons[size_t(i)] = button;
    }
    buttons[0]->setChecked(true);
    return {buttons[0], buttons[1], buttons[2]};
}

Radix CheckedRadix(const QAbstractButton* hexadecimal, const QAbstractButton* octal)
{
    if (hexadecimal->isChecked())
        return Radix::Hexadecimal;
    if (octal->isChecked())
        return Radix::Octal;
    return Radix::Decimal;
}

QString RadixCaption(Radix radix)
{
    switch (radix) {
    case Radix::Hexadecimal:
        return QStringLiteral("16進");
    case Radix::Octal:
        return QStringLiteral(" 8進");
    case Radix::Decimal:
        break;
    }
    return QStringLiteral("10進");
}
