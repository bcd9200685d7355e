/*
 * Checks a small modal dialog with two text fields, a check box and two buttons: its layout, how
 * keys and buttons close it, where the focus lands and where it appears. Each test gets a new form
 * over a new owner window. Tests on closing read the dialog's visibility and result, and some
 * count its finished signal as well. Tests on focus first wait for the window to become active,
 * since focus and selection depend on that.
 */
#include "dialogs/PelkoTikanUnit.h"

#include "dialogtesting.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

class TestPelkoTikanUnit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void initialState();
    void buttonsCloseWithTheirResult();
    void enterAndEscapeDoNotClose_data();
    void enterAndEscapeDoNotClose();
    void closingByTheFrameCancels();
    void focusedButtonIsPressedByKey_data();
    void focusedButtonIsPressedByKey();
    void opensOnItsFirstControl();
    void editSelectsItsTextWhenEnteredByKeyboardOnly();
    void shownCentredOverTheOwner();

private:
    QWidget* owner_ = nullptr;
    TPelkoTikanForm* form_ = nullptr;
};

void TestPelkoTikanUnit::init()
{
    owner_ = new QWidget;
    // Larger than the dialog's 203 x 128, so the dialog can lie centred within it.
    owner_->setGeometry(200, 150, 317, 240);
    form_ = new TPelkoTikanForm(owner_);
}

void TestPelkoTikanUnit::cleanup()
{
    // The form is not deleted separately; it goes with the owner it was built on.
    delete owner_;
}

void TestPelkoTikanUnit::layout_data()
{
    // CheckLayoutRow() reads these columns. The labels here carry a full size, not just a
    // position.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::newRow("CheckBox1") << "CheckBox1" << QRect(74, 8, 137, 17) << "大文字/小文字を無視";
    QTest::newRow("Label1") << "Label1" << QRect(8, 34, 60, 13) << "検索文字列";
    QTest::newRow("Edit1") << "Edit1" << QRect(74, 31, 121, 22) << "";
    QTest::newRow("Label2") << "Label2" << QRect(8, 61, 60, 13) << "置換文字列";
    QTest::newRow("Edit2") << "Edit2" << QRect(74, 58, 121, 22) << "";
    QTest::newRow("Button1") << "Button1" << QRect(23, 95, 75, 25) << "実行";
    QTest::newRow("Button2") << "Button2" << QRect(104, 95, 75, 25) << "取り消し";
}

void TestPelkoTikanUnit::layout()
{
    CheckLayoutRow(form_);
}

void TestPelkoTikanUnit::initialState()
{
    QCOMPARE(form_->objectName(), QStringLiteral("PelkoTikanForm"));
    QCOMPARE(form_->windowTitle(), QStringLiteral("文字列置換"));
    QCOMPARE(form_->windowType(), Qt::Tool);
    QCOMPARE(form_->minimumSize(), QSize(203, 128));
    QCOMPARE(form_->maximumSize(), QSize(203, 128));
    QVERIFY(!form_->isVisible());
    QVERIFY(form_->CheckBox1->isChecked());
    for (QLineEdit* edit : {form_->Edit1, form_->Edit2}) {
        QCOMPARE(edit->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(edit->font().pixelSize(), 12);
        QVERIFY(edit->font().bold());
    }
    for (QPushButton* button : {form_->Button1, form_->Button2}) {
        // With neither property set, Return in a text field has no button to press, which
        // enterAndEscapeDoNotClose() relies on.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    // The check box comes last in the order although it is the topmost control.
    QCOMPARE(TabOrder(form_), (QStringList{"Edit1", "Edit2", "Button1", "Button2", "CheckBox1"}));
}

void TestPelkoTikanUnit::buttonsCloseWithTheirResult()
{
    form_->show();
    form_->Button1->click();
    QVERIFY(!form_->isVisible());
    QCOMPARE(form_->result(), int(QDialog::Accepted));

    // The same form is shown again, so the rejection has to replace the Accepted left by the first
    // round.
    form_->show();
    form_->Button2->click();
    QVERIFY(!form_->isVisible());
    QCOMPARE(form_->result(), int(QDialog::Rejected));
}

void TestPelkoTikanUnit::enterAndEscapeDoNotClose_data()
{
    QTest::addColumn<int>("key");
    // Qt reports the main Return key and the keypad's Enter as two different keys, so each has its
    // own row.
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestPelkoTikanUnit::enterAndEscapeDoNotClose()
{
    QFETCH(int, key);
    QSignalSpy finished(form_, &QDialog::finished);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    form_->Edit1->setFocus();
    // A plain QDialog closes on Escape, so the form has to hold that key back itself.
    QTest::keyClick(form_->Edit1, Qt::Key(key));
    QVERIFY(form_->isVisible());
    QCOMPARE(finished.count(), 0);
}

void TestPelkoTikanUnit::closingByTheFrameCancels()
{
    form_->show();
    // close() sends the same close event as the button in the title bar.
    form_->close();
    QVERIFY(!form_->isVisible());
    QCOMPARE(form_->result(), int(QDialog::Rejected));
}

void TestPelkoTikanUnit::focusedButtonIsPressedByKey_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // QDialog's own results are 0 and 1, so -1 cannot be mistaken for one of them.
    QTest::addColumn<int>("result");  // -1: still open
    QTest::newRow("Return on 実行") << "Button1" << int(Qt::Key_Return) << 0 << int(QDialog::Accepted);
    // The keypad's Enter arrives with a modifier of its own. It still has to count as a plain key
    // press, unlike Ctrl+Return below.
    QTest::newRow("keypad Enter on 実行")
        << "Button1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << int(QDialog::Accepted);
    QTest::newRow("Space on 実行") << "Button1" << int(Qt::Key_Space) << 0 << int(QDialog::Accepted);
    QTest::newRow("Return on 取り消し") << "Button2" << int(Qt::Key_Return) << 0 << int(QDialog::Rejected);
    QTest::newRow("Space on 取り消し") << "Button2" << int(Qt::Key_Space) << 0 << int(QDialog::Rejected);
    QTest::newRow("Ctrl+Return") << "Button1" << int(Qt::Key_Return) << int(Qt::ControlModifier) << -1;
    QTest::newRow("Return on the check box") << "CheckBox1" << int(Qt::Key_Return) << 0 << -1;
}

void TestPelkoTikanUnit::focusedButtonIsPressedByKey()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, result);
    QSignalSpy finished(form_, &QDialog::finished);
    form_->show();
    // Being visible is not enough: a control gets the keyboard focus just when its window is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(form_));
    // Looked up as a plain QWidget, because a row may name a button or the check box.
    QWidget* control = form_->findChild<QWidget*>(button);
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (result < 0) {
        QVERIFY(form_->isVisible());
        QCOMPARE(finished.count(), 0);
    } else {
        // One key press must finish the dialog exactly once.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(form_->result(), result);
    }
}

void TestPelkoTikanUnit::opensOnItsFirstControl()
{
    // Shown as the commands show it; `then` runs once it is up, and closes it.
    QString focused;
    // exec() blocks, so the checks are queued beforehand and run inside its event loop. The
    // captured references stay valid because exec() does not return until the callback has called
    // reject().
    const auto open = [&](const std::function<void()>& then) {
        QTimer::singleShot(0, form_, [&, then] {
            QVERIFY(QTest::qWaitForWindowActive(form_));
            // Joins the focused control and the text selected in Edit1, so one comparison covers
            // both: "Edit1:abc" means Edit1 has the focus with its whole text selected.
            focused = QApplication::focusWidget()->objectName() + ":" + form_->Edit1->selectedText();
            then();
            form_->reject();
        });
        form_->exec();
    };
    form_->Edit1->setText("abc");
    // Leaves the focus on Button2 at closing, which gives the second opening something to reset.
    open([this] { form_->Button2->setFocus(Qt::TabFocusReason); });
    QCOMPARE(focused, QStringLiteral("Edit1:abc"));
    // Whatever had the focus when it closed, the next opening starts over.
    form_->Edit1->setText("def");
    open([] {});
    QCOMPARE(focused, QStringLiteral("Edit1:def"));
}

void TestPelkoTikanUnit::editSelectsItsTextWhenEnteredByKeyboardOnly()
{
    form_->Edit2->setText("replacement");
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_));
    QTest::keyClick(form_->Edit1, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form_->Edit2);
    QCOMPARE(form_->Edit2->selectedText(), QStringLiteral("replacement"));
    // Goes back to Edit1, so that the click really enters Edit2 anew.
    QTest::keyClick(form_->Edit2, Qt::Key_Backtab);
    QTest::mouseClick(form_->Edit2, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(QApplication::focusWidget(), form_->Edit2);
    // Entering with the mouse puts the caret at the click and selects nothing; the selection from
    // the keyboard visit must be gone too.
    QCOMPARE(form_->Edit2->selectedText(), QString());
}

void TestPelkoTikanUnit::shownCentredOverTheOwner()
{
    owner_->show();
    // The frame's margins are known from the first showing on.
    form_->show();
    form_->hide();
    // Moved while the dialog is hidden, so the second showing has to work out its place again and
    // not reuse the first.
    owner_->move(40, 30);
    form_->show();
    // The dialog's area without its frame is compared with the owner's area including the frame.
    QCOMPARE(form_->geometry().center(), owner_->frameGeometry().center());
}

QTEST_MAIN(TestPelkoTikanUnit)
#include "tst_pelkotikanunit.moc"
