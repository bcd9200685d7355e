#include "PelkoTikanUnit.h"

#include "formcontrols.h"
#include "forms/fonts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TPelkoTikanForm::TPelkoTikanForm(QWidget* parent)
    : DesignedDialog(parent, QStringLiteral("文字列置換"), QSize(203, 128), true)
{
    setObjectName(QStringLiteral("PelkoTikanForm"));
    const QFont editFont = TahomaFont(12, true);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;

    Label1 = MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("検索文字列"), 8, 34);
    Label1->resize(60, 13);
    Label2 = MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("置換文字列"), 8, 61);
    Label2->resize(60, 13);
    Edit1 = MakeEdit(this, QStringLiteral("Edit1"), QString(), QRect(74, 31, 121, 22), left, editFont, InputMethod::On);
    Edit2 = MakeEdit(this, QStringLiteral("Edit2"), QString(), QRect(74, 58, 121, 22), left, editFont, InputMethod::On);
    Button1 = MakeButton(this, QStringLiteral("Button1"), QStringLiteral("実行"), QRect(23, 95, 75, 25));
    Button2 = MakeButton(this, QStringLiteral("Button2"), QStringLiteral("取り消し"), QRect(104, 95, 75, 25));
    CheckBox1 = new QCheckBox(QStringLiteral("大文字/小文字を無視"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(74, 8, 137, 17);
    CheckBox1->setChecked(true);

    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, CheckBox1);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    FormCreate();
}

void TPelkoTikanForm::FormCreate()
{
    Edit1->setText(QString());
    Edit2->setText(QString());
}
