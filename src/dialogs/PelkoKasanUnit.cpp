#include "PelkoKasanUnit.h"

#include "formcontrols.h"
#include "forms/fonts.h"
#include "numbers/integertext.h"
#include "updown.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

TPelkoKasanForm::TPelkoKasanForm(QWidget* parent)
    : DesignedDialog(parent, QStringLiteral("加算"), QSize(214, 165), false)
{
    setObjectName(QStringLiteral("PelkoKasanForm"));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;

    std::tie(SpeedButton1, SpeedButton2, SpeedButton3) = MakeRadixButtons(this, {13, 54, 95}, 8);
    Label5 = MakeLabel(this, QStringLiteral("Label5"), QStringLiteral("10 進"), 143, 8);
    Label5->setFont(TahomaFont(21, true));
    Label5->adjustSize();
    Label2 = MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("数値検出"), 12, 40);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(66, 36, 139, 24);
    RadioButton1 = MakeRadioButton(GroupBox1, QStringLiteral("RadioButton1"), QStringLiteral("先頭から"),
                                   QRect(4, 3, 69, 17));
    RadioButton2 = MakeRadioButton(GroupBox1, QStringLiteral("RadioButton2"), QStringLiteral("末尾から"),
                                   QRect(71, 3, 66, 17));
    RadioButton2->setChecked(true);

    Label3 = MakeLabel(this, QStringLiteral("Label3"), QStringLiteral("対象桁数"), 31, 67);
    Edit2 = MakeEdit(this, QStringLiteral("Edit2"), QStringLiteral("2"), QRect(85, 64, 56, 22), right,
                     TahomaFont(12, true), InputMethod::Off);
    UpDown1 = new UpDown(Edit2, 1, 8, 2, this);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->setGeometry(141, 64, 45, 22);
    Label3->setEnabled(false);
    Edit2->setEnabled(false);
    UpDown1->setEnabled(false);

    Label1 = MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("加算数"), 43, 95);
    Edit1 = MakeEdit(this, QStringLiteral("Edit1"), QStringLiteral("1"), QRect(85, 92, 56, 26), right,
                     TahomaFont(15, true), InputMethod::Off);
    Label4 = MakeLabel(this, QStringLiteral("Label4"), QStringLiteral("(10進表記)"), 145, 96);
    Button1 = MakeButton(this, QStringLiteral("Button1"), QStringLiteral("実行"), QRect(32, 129, 75, 25));
    Button2 = MakeButton(this, QStringLiteral("Button2"), QStringLiteral("取り消し"), QRect(113, 129, 75, 25));

    setTabOrder(RadioButton1, RadioButton2);
    setTabOrder(RadioButton2, Edit2);
    setTabOrder(Edit2, Edit1);
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button2);

    for (QToolButton* button : {SpeedButton1, SpeedButton2, SpeedButton3})
        connect(button, &QToolButton::clicked, this, &TPelkoKasanForm::SpeedButton1Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

void TPelkoKasanForm::SpeedButton1Click()
{
    RadioButton2->setChecked(true);
    const Radix r = radix();
    const bool decimal = r == Radix::Decimal;
    RadioButton1->setEnabled(decimal);
    RadioButton2->setEnabled(decimal);
    Label3->setEnabled(!decimal);
    Edit2->setEnabled(!decimal);
    UpDown1->setEnabled(!decimal);
    Label5->setText(RadixCaption(r));
    Label5->adjustSize();
}

Radix TPelkoKasanForm::radix() const
{
    return CheckedRadix(SpeedButton2, SpeedButton3);
}

AdditionSettings TPelkoKasanForm::settings() const
{
    return {radix(), ParseIntegerOrZero(Edit1->text()), RadioButton2->isChecked(), UpDown1->position()};
}
