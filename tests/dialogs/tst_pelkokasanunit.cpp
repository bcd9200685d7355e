/*
 * Tests the dialog that asks for a radix, an amount, a digit count and the end from which to
 * count. Every test drives the real controls and reads the outcome from settings(), radix() or the
 * controls themselves. The radix buttons decide what is enabled: decimal gives the choice of
 * direction, while hexadecimal and octal give the digit count. The digit count lives in two
 * places, the text of Edit2 and the position of UpDown1, and much of the testing is about keeping
 * them together when the text is invalid. Each test, and each data row, starts with a new form.
 */
#include "dialogs/PelkoKasanUnit.h"
#include "dialogs/updown.h"

#include "dialogtesting.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// Tells the two buttons of the spinner apart by the way their arrows point. Returns null when
// there is no such button, so the caller has to check before clicking.
QToolButton* arrow(UpDown* upDown, Qt::ArrowType type)
{
    for (auto* button : upDown->findChildren<QToolButton*>()) {
        if (button->arrowType() == type)
            return button;
    }
    return nullptr;
}

}  // namespace

class TestPelkoKasanUnit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void initialState();
    void radixButtons_data();
    void radixButtons();
    void clickingTheButtonThatIsDownStillRechecksFromEnd();
    void digitCountFollowsValidTextOnly();
    void arrowsStepWithinTheRange();
    void amountText_data();
    void amountText();
    void keepsSettingsBetweenUses();

private:
    QWidget* owner_ = nullptr;
    TPelkoKasanForm* form_ = nullptr;
};

// Qt Test calls this before each test function and again before each data row, so no setting
// carries over from one to the next.
void TestPelkoKasanUnit::init()
{
    owner_ = new QWidget;
    form_ = new TPelkoKasanForm(owner_);
}

void TestPelkoKasanUnit::cleanup()
{
    // Only owner_ is deleted; that ends the form as well, since a Qt parent destroys its children.
    delete owner_;
}

void TestPelkoKasanUnit::layout_data()
{
    // CheckLayoutRow finds the control by its object name and compares the place with its
    // geometry, which Qt gives relative to the control's own parent. A size of 0 by 0 makes the
    // rectangle empty, and then only the position counts.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");  // a label gives only its top left
    QTest::addColumn<QString>("caption");
    QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(13, 8, 43, 22) << "10 進";
    QTest::newRow("SpeedButton2") << "SpeedButton2" << QRect(54, 8, 43, 22) << "16 進";
    QTest::newRow("SpeedButton3") << "SpeedButton3" << QRect(95, 8, 43, 22) << "8 進";
    // The caption has a blank here only until a radix button is clicked; from then on it reads
    // 10進, as radixButtons shows.
    QTest::newRow("Label5") << "Label5" << QRect(143, 8, 0, 0) << "10 進";
    QTest::newRow("Label2") << "Label2" << QRect(12, 40, 0, 0) << "数値検出";
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(66, 36, 139, 24) << "";
    QTest::newRow("RadioButton1") << "RadioButton1" << QRect(4, 3, 69, 17) << "先頭から";
    QTest::newRow("RadioButton2") << "RadioButton2" << QRect(71, 3, 66, 17) << "末尾から";
    QTest::newRow("Label3") << "Label3" << QRect(31, 67, 0, 0) << "対象桁数";
    QTest::newRow("Edit2") << "Edit2" << QRect(85, 64, 56, 22) << "2";
    QTest::newRow("UpDown1") << "UpDown1" << QRect(141, 64, 45, 22) << "";
    QTest::newRow("Label1") << "Label1" << QRect(43, 95, 0, 0) << "加算数";
    QTest::newRow("Edit1") << "Edit1" << QRect(85, 92, 56, 26) << "1";
    QTest::newRow("Label4") << "Label4" << QRect(145, 96, 0, 0) << "(10進表記)";
    QTest::newRow("Button1") << "Button1" << QRect(32, 129, 75, 25) << "実行";
    QTest::newRow("Button2") << "Button2" << QRect(113, 129, 75, 25) << "取り消し";
}

void TestPelkoKasanUnit::layout()
{
    CheckLayoutRow(form_);
}

void TestPelkoKasanUnit::initialState()
{
    QCOMPARE(form_->objectName(), QStringLiteral("PelkoKasanForm"));
    QCOMPARE(form_->windowTitle(), QStringLiteral("加算"));
    QCOMPARE(form_->windowType(), Qt::Dialog);
    // Equal minimum and maximum sizes fix the size of the dialog.
    QCOMPARE(form_->maximumSize(), QSize(214, 165));
    QCOMPARE(form_->minimumSize(), QSize(214, 165));
    QVERIFY(form_->SpeedButton1->isChecked());
    QVERIFY(form_->RadioButton2->isChecked());
    QVERIFY(form_->RadioButton1->isEnabled());
    // The form starts in decimal, where the digit count is not in use; its label, edit and spinner
    // are disabled together.
    QVERIFY(!form_->Label3->isEnabled());
    QVERIFY(!form_->Edit2->isEnabled());
    QVERIFY(!form_->UpDown1->isEnabled());
    QCOMPARE(form_->UpDown1->position(), 2);
    QCOMPARE(form_->Label5->font().pixelSize(), 21);
    QVERIFY(form_->Label5->font().bold());
    QCOMPARE(form_->Edit2->font().pixelSize(), 12);
    QCOMPARE(form_->Edit1->font().pixelSize(), 15);
    for (QLineEdit* edit : {form_->Edit1, form_->Edit2}) {
        QVERIFY(edit->font().bold());
        QVERIFY(edit->alignment() & Qt::AlignRight);
        QVERIFY(!edit->testAttribute(Qt::WA_InputMethodEnabled));
    }
    // In a QDialog, Enter can press a push button that is autoDefault, so both buttons have it
    // turned off.
    QVERIFY(!form_->Button1->autoDefault());
    QVERIFY(!form_->Button2->autoDefault());
    // The radio group is one stop, its checked button; the spinner takes no focus.
    QCOMPARE(TabOrder(form_), (QStringList{"RadioButton2", "Edit2", "Edit1", "Button1", "Button2"}));

    // The digit count is reported even while its controls are disabled.
    const AdditionSettings settings = form_->settings();
    QCOMPARE(settings.radix, Radix::Decimal);
    QCOMPARE(settings.amount, 1);
    QVERIFY(settings.fromEnd);
    QCOMPARE(settings.digitCount, 2);

    // Checking the other radio button moves the tab stop of the group to it. Edit2 is in both
    // lists although it is disabled here, because TabOrder looks at the focus policy and not at
    // the enabled state.
    form_->RadioButton1->setChecked(true);
    QCOMPARE(TabOrder(form_), (QStringList{"RadioButton1", "Edit2", "Edit1", "Button1", "Button2"}));
}

void TestPelkoKasanUnit::radixButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Radix>("radix");
    QTest::addColumn<QString>("caption");
    QTest::newRow("hexadecimal") << "SpeedButton2" << Radix::Hexadecimal << "16進";
    QTest::newRow("octal") << "SpeedButton3" << Radix::Octal << " 8進";
    QTest::newRow("decimal") << "SpeedButton1" << Radix::Decimal << "10進";
}

void TestPelkoKasanUnit::radixButtons()
{
    QFETCH(QString, button);
    QFETCH(Radix, radix);
    QFETCH(QString, caption);

    // RadioButton2 is checked in a new form. Moving the check away first is what makes its return
    // after the click a real result.
    form_->RadioButton1->setChecked(true);
    form_->findChild<QToolButton*>(button)->click();

    QCOMPARE(form_->radix(), radix);
    QCOMPARE(form_->settings().radix, radix);
    QCOMPARE(form_->Label5->text(), caption);
    QVERIFY(form_->RadioButton2->isChecked());
    // Direction and digit count are never enabled together: decimal enables the radio buttons, the
    // other radixes the digit count.
    const bool decimal = radix == Radix::Decimal;
    QCOMPARE(form_->RadioButton1->isEnabled(), decimal);
    QCOMPARE(form_->RadioButton2->isEnabled(), decimal);
    QCOMPARE(form_->Label3->isEnabled(), !decimal);
    QCOMPARE(form_->Edit2->isEnabled(), !decimal);
    QCOMPARE(form_->UpDown1->isEnabled(), !decimal);
    // Enabling must not bring the input method back.
    QVERIFY(!form_->Edit2->testAttribute(Qt::WA_InputMethodEnabled));
}

void TestPelkoKasanUnit::clickingTheButtonThatIsDownStillRechecksFromEnd()
{
    form_->RadioButton1->setChecked(true);
    // The button stays checked, so its checked state does not change and a handler waiting for
    // such a change would not run. The reset to RadioButton2 has to follow the click itself.
    QTest::mouseClick(form_->SpeedButton1, Qt::LeftButton);
    QVERIFY(form_->SpeedButton1->isChecked());
    QVERIFY(form_->RadioButton2->isChecked());
    QCOMPARE(form_->Label5->text(), QStringLiteral("10進"));
}

void TestPelkoKasanUnit::digitCountFollowsValidTextOnly()
{
    // Edit2 is disabled in decimal and would take no keys.
    form_->SpeedButton2->click();
    // Each step starts from the position the last one left. 5 is taken; 9, 0, letters, nothing and
    // -3 leave the position at 5; 8 and 1, the ends of the range, are taken again.
    const QList<QPair<QString, int>> steps = {{"5", 5}, {"9", 5},  {"0", 5}, {"abc", 5},
                                              {"", 5},  {"-3", 5}, {"8", 8}, {"1", 1}};
    for (const auto& [typed, position] : steps) {
        form_->Edit2->selectAll();
        QTest::keyClicks(form_->Edit2, typed);
        // Typing replaces the selected text, but an empty string sends no key, so Backspace has to
        // delete the selection.
        if (typed.isEmpty())
            QTest::keyClick(form_->Edit2, Qt::Key_Backspace);
        QCOMPARE(form_->Edit2->text(), typed);
        QCOMPARE(form_->UpDown1->position(), position);
        // The setting comes from the last valid position, not from what the edit shows.
        QCOMPARE(form_->settings().digitCount, position);
    }
}

void TestPelkoKasanUnit::arrowsStepWithinTheRange()
{
    // In decimal the spinner is disabled and clicks on its arrows would do nothing.
    form_->SpeedButton3->click();
    QToolButton* up = arrow(form_->UpDown1, Qt::RightArrow);
    QToolButton* down = arrow(form_->UpDown1, Qt::LeftArrow);
    QVERIFY(up && down);
    up->click();
    QCOMPARE(form_->UpDown1->position(), 3);
    QCOMPARE(form_->Edit2->text(), QStringLiteral("3"));

    // Valid text moves the position at once, so the arrow steps from 8, the upper end, and stays
    // there.
    form_->Edit2->setText(QStringLiteral("8"));
    up->click();
    QCOMPARE(form_->UpDown1->position(), 8);
    QCOMPARE(form_->Edit2->text(), QStringLiteral("8"));

    // An invalid text does not move the position; an arrow writes the stepped one back.
    form_->Edit2->setText(QStringLiteral("x"));
    down->click();
    QCOMPARE(form_->UpDown1->position(), 7);
    QCOMPARE(form_->Edit2->text(), QStringLiteral("7"));

    form_->Edit2->setText(QStringLiteral("1"));
    down->click();
    QCOMPARE(form_->UpDown1->position(), 1);

    // The Up and Down keys in the edit step it too.
    QTest::keyClick(form_->Edit2, Qt::Key_Up);
    QTest::keyClick(form_->Edit2, Qt::Key_Up);
    QCOMPARE(form_->UpDown1->position(), 3);
    QCOMPARE(form_->Edit2->text(), QStringLiteral("3"));
    QTest::keyClick(form_->Edit2, Qt::Key_Down);
    QCOMPARE(form_->UpDown1->position(), 2);
}

void TestPelkoKasanUnit::amountText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("amount");
    // The whole text has to be a number, otherwise the amount is 0; one blank after the digit is
    // enough.
    QTest::newRow("trailing blank") << "1 " << 0;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("plus sign") << "+2" << 2;
    QTest::newRow("minus one") << "-1" << -1;
    // A leading $ or 0x makes the digits hexadecimal, so 10 means 16.
    QTest::newRow("dollar") << "$10" << 16;
    QTest::newRow("0x") << "0x10" << 16;
}

void TestPelkoKasanUnit::amountText()
{
    QFETCH(QString, text);
    QFETCH(int, amount);
    form_->Edit1->setText(text);
    QCOMPARE(form_->settings().amount, amount);
}

void TestPelkoKasanUnit::keepsSettingsBetweenUses()
{
    form_->SpeedButton3->click();
    form_->Edit2->setText(QStringLiteral("4"));
    form_->Edit1->setText(QStringLiteral("-2"));
    // show() does not block as exec() would, so the test can click the button itself and read the
    // result.
    form_->show();
    form_->Button1->click();
    QCOMPARE(form_->result(), int(QDialog::Accepted));
    form_->show();
    form_->Button2->click();
    QCOMPARE(form_->result(), int(QDialog::Rejected));

    // Cancelling discards nothing: after the second use ended in Rejected, the values entered
    // before the first are all still there.
    const AdditionSettings settings = form_->settings();
    QCOMPARE(settings.radix, Radix::Octal);
    QCOMPARE(settings.digitCount, 4);
    QCOMPARE(settings.amount, -2);
    QCOMPARE(form_->Label5->text(), QStringLiteral(" 8進"));
}

// Widgets need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestPelkoKasanUnit)
#include "tst_pelkokasanunit.moc"
