#include "PelkoRenbanUnit.h"

#include "formcontrols.h"
#include "forms/fonts.h"
#include "forms/lineeditor.h"
#include "forms/messageservice.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

TPelkoRenbanForm::TPelkoRenbanForm(QWidget* parent, LineEditor* editor, std::function<void()> undoMark)
    : DesignedDialog(parent, QStringLiteral("連作成番"), QSize(196, 230), false), editor_(editor),
      undoMark_(std::move(undoMark))
{
    setObjectName(QStringLiteral("PelkoRenbanForm"));
    const QFont editFont = TahomaFont(12, true);
    const auto makeEdit = [&](const char* name, const QString& text, const QRect& place) {
        return MakeEdit(this, QString::fromLatin1(name), text, place, Qt::AlignCenter, editFont, InputMethod::Off);
    };

    std::tie(SpeedButton1, SpeedButton2, SpeedButton3) = MakeRadixButtons(this, {7, 47, 88}, 3);
    Label5 = MakeLabel(this, QStringLiteral("Label5"), QStringLiteral("10進"), 137, 3);
    Label5->setFont(TahomaFont(19, true));
    Label5->adjustSize();
    Label1 = MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("前固定"), 11, 36);
    Label2 = MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("開始数"), 71, 36);
    Label3 = MakeLabel(this, QStringLiteral("Label3"), QStringLiteral("後固定"), 135, 36);
    Edit1 = makeEdit("Edit1", QString(), QRect(6, 54, 57, 22));
    Edit2 = makeEdit("Edit2", QStringLiteral("00"), QRect(69, 55, 57, 22));
    Edit3 = makeEdit("Edit3", QString(), QRect(132, 55, 57, 22));
    Label6 = MakeLabel(this, QStringLiteral("Label6"), QStringLiteral("アップ数"), 26, 86);
    Edit5 = makeEdit("Edit5", QStringLiteral("1"), QRect(69, 82, 60, 22));
    Label4 = MakeLabel(this, QStringLiteral("Label4"), QStringLiteral("作成数"), 27, 113);
    Edit4 = makeEdit("Edit4", QStringLiteral("16"), QRect(69, 109, 60, 22));
    auto* digitsOnly = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    Edit5->setValidator(digitsOnly);
    Edit4->setValidator(digitsOnly);
    Label7 = MakeLabel(this, QStringLiteral("Label7"), QStringLiteral("( 開始数なしで固定文字作成 )"), 20, 138);

    StaticText1 = new QLabel(this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setGeometry(8, 157, 185, 17);
    StaticText1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StaticText1->setAlignment(Qt::AlignCenter);
    StaticText1->setFont(editFont);

    Button3 = MakeButton(this, QStringLiteral("Button3"), QStringLiteral("挿入"), QRect(8, 197, 55, 25));
    Button1 = MakeButton(this, QStringLiteral("Button1"), QStringLiteral("追加"), QRect(69, 197, 57, 25));
    Button2 = MakeButton(this, QStringLiteral("Button2"), QStringLiteral("取り消し"), QRect(132, 197, 56, 25));

    // The preview label takes no focus, so it drops out of the tab order.
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Edit5);
    setTabOrder(Edit5, Edit4);
    setTabOrder(Edit4, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);

    for (QLineEdit* edit : {Edit1, Edit2, Edit3, Edit4, Edit5})
        connect(edit, &QLineEdit::textChanged, this, &TPelkoRenbanForm::Edit1Change);
    for (QToolButton* button : {SpeedButton1, SpeedButton2, SpeedButton3})
        connect(button, &QToolButton::clicked, this, &TPelkoRenbanForm::Edit1Change);
    for (QPushButton* button : {Button1, Button3})
        connect(button, &QPushButton::clicked, this, [this, button] { Button1Click(button); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    Edit1Change();
}

void TPelkoRenbanForm::Edit1Change()
{
    ReportErrors([this] {
        const NumberingFields f = fields();
        const bool numbered = !f.startText.isEmpty();
        Label6->setEnabled(numbered);
        Edit5->setEnabled(numbered);
        if (!numbered) {
            StaticText1->setText(FixedPreview(f));
            return;
        }
        const int32_t start = ReadNumber(f.startText, f.radix);
        Label5->setText(RadixCaption(f.radix));
        Label5->adjustSize();
        StaticText1->setText(RangePreview(f, start));
    });
}

void TPelkoRenbanForm::Button1Click(QObject* sender)
{
    const bool insert = sender == Button3;
    const int32_t position = editor_->lineOfPosition(editor_->selStart());
    undoMark_();
    ReportErrors([&] {
        const QStringList lines = NumberedLines(fields());
        editor_->beginUpdate();
        if (!insert)
            editor_->appendLines(lines);
        else if (!lines.isEmpty())  // the block in one edit, in order before the caret's line
            editor_->insertLine(position, lines.join(u'\n'));
        editor_->endUpdate();
        accept();
    });
}

Radix TPelkoRenbanForm::radix() const
{
    return CheckedRadix(SpeedButton2, SpeedButton3);
}

NumberingFields TPelkoRenbanForm::fields() const
{
    return {radix(), Edit1->text(), Edit2->text(), Edit3->text(), Edit5->text(), Edit4->text()};
}
