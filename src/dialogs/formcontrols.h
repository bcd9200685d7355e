#pragma once
// Controls placed the way the dialogs are designed, absolute places and sizes, with the
// ways of the Windows form library's controls: an edit selects its text when the focus
// comes to it by the keyboard, Enter or Space presses a focused button (no button is a
// default one), and a group of radio buttons is one tab stop, its checked button.

#include "numbers/radixtext.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <array>
#include <tuple>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

// A label that sizes itself to its caption, at (left, top).
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top);

// A push button that is neither default nor auto-default: Enter or Space presses it
// while it has the focus, and only then.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, const QRect& place);

// A radio button that Tab reaches only while it is checked.
QRadioButton* MakeRadioButton(QWidget* parent, const QString& name, const QString& caption, const QRect& place);

enum class InputMethod { On, Off };

// A single-line edit that selects its whole text when the focus comes to it other than
// by a click. Edits for numbers switch the input method off so that typing gives
// half-width digits at once.
QLineEdit* MakeEdit(QWidget* parent, const QString& name, const QString& text, const QRect& place,
                    Qt::Alignment alignment, const QFont& font, InputMethod inputMethod);

// SpeedButton1 "10 進", SpeedButton2 "16 進" and SpeedButton3 "8 進": toggle buttons
// of 43 x 22 at the given lefts and top, exactly one down (decimal at first), taking
// no keyboard focus. Clicking the button that is down keeps it down.
std::tuple<QToolButton*, QToolButton*, QToolButton*> MakeRadixButtons(QWidget* parent, std::array<int, 3> lefts,
                                                                      int top);

// The radix of three grouped toggle buttons "10 進", "16 進", "8 進".
Radix CheckedRadix(const QAbstractButton* hexadecimal, const QAbstractButton* octal);

// "10進", "16進" or " 8進", the caption that shows the radix in force.
QString RadixCaption(Radix radix);
