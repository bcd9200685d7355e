#pragma once
// The addition dialog "加算": radix, where the decimal number is looked for, the
// digit count for hexadecimal and octal, and the amount. The menu commands show it
// modally and read settings() after it closes; it keeps its settings between uses.

#include "designeddialog.h"
#include "numbers/numberaddition.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class UpDown;

class TPelkoKasanForm : public DesignedDialog {
    Q_OBJECT
public:
    explicit TPelkoKasanForm(QWidget* parent);

    // The radix buttons' click: re-checks "末尾から" and enables the controls of the radix.
    void SpeedButton1Click();

    Radix radix() const;
    // Radix, amount (Edit1 by ParseIntegerOrZero), fromEnd (RadioButton2) and digit count (UpDown1).
    AdditionSettings settings() const;

    QToolButton* SpeedButton1;  // "10 進"
    QToolButton* SpeedButton2;  // "16 進"
    QToolButton* SpeedButton3;  // "8 進"
    QLabel* Label5;             // the radix in force
    QLabel* Label2;
    QGroupBox* GroupBox1;
    QRadioButton* RadioButton1;  // "先頭から"
    QRadioButton* RadioButton2;  // "末尾から"
    QLabel* Label3;
    QLineEdit* Edit2;  // digit count, bound to UpDown1
    UpDown* UpDown1;   // 1 to 8
    QLabel* Label1;
    QLineEdit* Edit1;  // amount, in decimal
    QLabel* Label4;
    QPushButton* Button1;  // "実行": accept
    QPushButton* Button2;  // "取り消し": reject
};
