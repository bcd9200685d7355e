/*
 * Runs the replace, addition and numbering commands of the main form through their dialogs and
 * checks the text left in Memo1. A command does not return until its dialog is closed, so each
 * test first schedules the answer with answerDialog or typeIntoDialog and only then calls the
 * click handler. answerDialog sets fields directly and clicks a button, while typeIntoDialog sends
 * keys to whatever has the focus, which also tests tab order and pre-selected text. Afterwards the
 * tests compare the lines and, in places, the undo and run state.
 */
#include "app/Rore23_PelkoUnit.h"
#include "dialogs/PelkoKasanUnit.h"
#include "dialogs/PelkoRenbanUnit.h"
#include "dialogs/PelkoTikanUnit.h"
#include "dialogs/updown.h"
#include "forms/messagepump.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Once the dialog is up: `fill` sets its fields (and may check what the command
// put there), then `button` closes it.
void answerDialog(QAbstractButton* button, std::function<void()> fill = {})
{
    // The zero timer fires in the event loop the dialog runs, after the command has put in its own
    // values, so what fill sets replaces them. Call this before the command, never after it.
    QTimer::singleShot(0, button, [button, fill] {
        if (fill)
            fill();
        button->click();
    });
}

// Once the dialog is up and active: `keys` types into it, through the control that has
// the focus, as a user would; `focused` gets the name of the control that had the focus
// when it opened and the text selected in it.
void typeIntoDialog(QDialog* dialog, std::function<void()> keys, QString* focused = nullptr)
{
    // The lambda holds copies of dialog, keys and the focused pointer, since it runs after this
    // function has returned. The string behind focused must live until the command is over.
    QTimer::singleShot(0, dialog, [=] {
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // A line edit is reported as name:selection, such as "Edit1:abc", or "Edit1:" with nothing
        // selected; other controls give the bare name.
        if (focused) {
            QWidget* control = dialog->focusWidget();
            const auto* edit = qobject_cast<QLineEdit*>(control);
            *focused = control ? control->objectName() + (edit ? ":" + edit->selectedText() : QString()) : QString();
        }
        keys();
        // A dialog left open would keep the command waiting, and the test would hang instead of
        // failing in its comparisons.
        if (dialog->isVisible())
            dialog->reject();  // keys that should have closed it did not
    });
}

// The focus widget is looked up anew for each key, so a key after Tab goes to the control that Tab
// moved to.
void press(int key)
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
}

void type(const QString& text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
}

}  // namespace

class TestDialogCommands : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    std::unique_ptr<TPelkoMainForm> form;

    // Shares its name with the test slot but is no slot itself, so Qt Test does not run it. It
    // queues the dialog's answer, then runs N7 for the whole text or N8 for the selection.
    void replace(bool all, const QString& search, const QString& replacement, bool ignoreCase)
    {
        answerDialog(form->PelkoTikanForm->Button1, [=, this] {
            form->PelkoTikanForm->Edit1->setText(search);
            form->PelkoTikanForm->Edit2->setText(replacement);
            form->PelkoTikanForm->CheckBox1->setChecked(ignoreCase);
        });
        all ? form->N7Click() : form->N8Click();
    }

private Q_SLOTS:
    void init();
    void cleanup();

    void replacePrefills();
    void replace_data();
    void replace();
    void replaceIgnoringCaseOfGreekWithIotaSubscript();
    void replaceCancelledOrEmptyChangesNothing();
    void addition_data();
    void addition();
    void additionOfZeroTakesNoSnapshot();
    void additionStoppedAfterThirdChangedLine();
    void numberingAppends();

    void replaceByKeyboard();
    void additionByKeyboard();
    void numberingByKeyboard();
};

void TestDialogCommands::init()
{
    MessagePump::instance().setInterval(std::chrono::milliseconds(0));
    form = std::make_unique<TPelkoMainForm>(dir.filePath("pelko.ini"));
}

void TestDialogCommands::cleanup()
{
    form.reset();
}

void TestDialogCommands::replacePrefills()
{
    form->Memo1->setLines({"first", "b", "c", "d", "e", "f"});
    // The search starts at 1 to skip the f of "first" at position 0 and finds the last line at 14.
    // The pre-fill must still be the first line, not the caret's.
    form->Memo1->setSelection(form->Memo1->text().indexOf(u'f', 1));  // caret on line 6
    QString search, replacement;
    auto read = [&] {
        search = form->PelkoTikanForm->Edit1->text();
        replacement = form->PelkoTikanForm->Edit2->text();
    };
    answerDialog(form->PelkoTikanForm->Button2, read);
    form->N7Click();
    QCOMPARE(search, QStringLiteral("first"));
    QCOMPARE(replacement, QStringLiteral("first"));

    // The selection runs over several lines, but only its part up to the first break, "rst", is
    // offered.
    form->Memo1->setSelection(2, 8);  // "rst\nb\nc"
    answerDialog(form->PelkoTikanForm->Button2, read);
    form->N8Click();
    QCOMPARE(search, QStringLiteral("rst"));
    QCOMPARE(replacement, QStringLiteral("rst"));
}

void TestDialogCommands::replace_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("result");
    QTest::newRow("all, ignoring case") << true << true << "ABC Abc abc\nabc" << 0 << 0 << "xyz xyz xyz\nxyz";
    QTest::newRow("all, case kept") << true << false << "ABC Abc abc" << 0 << 0 << "ABC Abc xyz";
    QTest::newRow("selection, ignoring case") << false << true << "ABC Abc abc" << 0 << 11 << "xyz xyz xyz";
    // The selected part is "bcab", which holds no "abc"; the matches that cross its edges must not
    // be touched. The snapshot is taken all the same, as replace() checks undoFlag for every row.
    QTest::newRow("match partly outside the selection") << false << false << "abcabc" << 1 << 4 << "abcabc";
    // Nothing matches in this row or the next, yet the text changes: the selection "q\n" is
    // written back as "q", without its break.
    QTest::newRow("selection ending with a break joins") << false << false << "q\nr" << 0 << 2 << "qr";
    QTest::newRow("leading blanks of the selection go") << false << false << "  q" << 0 << 3 << "q";
}

void TestDialogCommands::replace()
{
    QFETCH(bool, all);
    QFETCH(bool, ignoreCase);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, result);
    form->Memo1->setText(text);
    form->Memo1->setSelection(start, length);
    replace(all, "abc", "xyz", ignoreCase);
    QCOMPARE(form->Memo1->text(), result);
    QVERIFY(form->undoFlag);
    QVERIFY(!form->runFlag);
}

void TestDialogCommands::replaceIgnoringCaseOfGreekWithIotaSubscript()
{
    // In Unicode, full uppercasing turns U+1F80 into two characters, while its one-to-one partner
    // is U+1F88. The search must match both pairs on the first line by single characters, each
    // replaced by one x, and leave U+1FF3 alone.
    form->Memo1->setLines({"\u1F80\u1FB3 \u1F88\u1FBC", "\u1FF3"});
    replace(true, "\u1F88\u1FB3", "x", true);
    QCOMPARE(form->Memo1->lines(), QStringList({"x x", "\u1FF3"}));
}

void TestDialogCommands::replaceCancelledOrEmptyChangesNothing()
{
    form->Memo1->setText("abc");
    answerDialog(form->PelkoTikanForm->Button2);
    form->N7Click();
    // An empty search string confirmed with Button1 has to act like a cancel: no change and no
    // snapshot.
    replace(true, "", "x", false);
    QCOMPARE(form->Memo1->text(), QStringLiteral("abc"));
    QVERIFY(!form->undoFlag);
    // The check box keeps the last choice for the next use.
    replace(true, "q", "q", false);
    // No fill here, so the check box shows what the replace() call before it left.
    answerDialog(form->PelkoTikanForm->Button2);
    form->N8Click();
    QVERIFY(!form->PelkoTikanForm->CheckBox1->isChecked());
}

void TestDialogCommands::addition_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("result");
    // 09 + 1 gives 10 in the same two digits, the blanks around A1 are dropped, and the empty line
    // and the X without a number stay.
    QTest::newRow("all lines") << true << "A09\n\n  A1  \nX" << 0 << 0 << "A10\n\nA2\nX";
    // The selection is "A1\nA2\n": the break between the two lines is kept, the one at its end is
    // dropped, so "rest" moves up behind A3.
    QTest::newRow("two whole lines and the break") << false << "A1\nA2\nrest" << 0 << 6 << "A2\nA3rest";
    QTest::newRow("blanks and breaks only") << false << "a\n  \n\nb" << 1 << 5 << "ab";
}

void TestDialogCommands::addition()
{
    QFETCH(bool, all);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, result);
    form->Memo1->setText(text);
    form->Memo1->setSelection(start, length);
    answerDialog(form->PelkoKasanForm->Button1, [this] { form->PelkoKasanForm->Edit1->setText("1"); });
    all ? form->N14Click() : form->N15Click();
    QCOMPARE(form->Memo1->text(), result);
    // Undo must bring back the exact text, including the blanks and breaks that the addition
    // dropped.
    form->SpeedButton4Click();
    QCOMPARE(form->Memo1->text(), text);
}

void TestDialogCommands::additionOfZeroTakesNoSnapshot()
{
    form->Memo1->setText("A1");
    // With the blank behind it, "1 " does not count as 1: the command ends without an addition, a
    // snapshot or an enabled abort button.
    answerDialog(form->PelkoKasanForm->Button1, [this] { form->PelkoKasanForm->Edit1->setText("1 "); });
    form->N14Click();
    QCOMPARE(form->Memo1->text(), QStringLiteral("A1"));
    QVERIFY(!form->undoFlag);
    QVERIFY(!form->runFlag);
    QVERIFY(!form->SpeedButton5->isEnabled());
}

void TestDialogCommands::additionStoppedAfterThirdChangedLine()
{
    // Only changed lines count as steps here: A1, A2 and A3 at indexes 0, 2 and 4, with "x" and
    // the empty line in between not counted.
    form->Memo1->setLines({"A1", "x", "A2", "", "A3", "A4", "A5"});
    answerDialog(form->PelkoKasanForm->Button1, [this] {
        form->PelkoKasanForm->Edit1->setText("1");
        // Posted now, served in the pumping after the third changed line.
        QMetaObject::invokeMethod(
            form->SpeedButton5,
            [this] {
                QMetaObject::invokeMethod(
                    form->SpeedButton5,
                    [this] {
                        // Third link of the chain: each round of event processing serves one link
                        // and posts the next. By the time the click arrives A3 has become A4, and
                        // the old A4 and A5 below are left.
                        QMetaObject::invokeMethod(form->SpeedButton5, &QToolButton::click, Qt::QueuedConnection);
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    });
    form->N14Click();
    QCOMPARE(form->Memo1->lines(), QStringList({"A2", "x", "A3", "", "A4", "A4", "A5"}));
}

void TestDialogCommands::numberingAppends()
{
    form->Memo1->setLines({"top"});
    // Confirmed without a fill, the dialog's own values apply: from 00 in steps of 1, 16 numbers,
    // hence 00 to 15 below "top".
    answerDialog(form->PelkoRenbanForm->Button1);
    form->N17Click();
    QStringList expected{"top"};
    for (int i = 0; i <= 15; ++i)
        expected.append(QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')));
    QCOMPARE(form->Memo1->lines(), expected);
    form->SpeedButton4Click();
    QCOMPARE(form->Memo1->lines(), QStringList({"top"}));
}

// The replace dialog opens in its search string with the pre-fill selected, so typing
// replaces it; Tab goes on to the replacement, selected too; Enter presses "実行".
void TestDialogCommands::replaceByKeyboard()
{
    form->Memo1->setLines({"abc", "abcabc"});
    QString focused;
    typeIntoDialog(
        form->PelkoTikanForm,
        [] {
            type("b");
            press(Qt::Key_Tab);
            type("X");
            press(Qt::Key_Tab);
            press(Qt::Key_Return);
        },
        &focused);
    // The keys are typed during this call; typeIntoDialog above has only scheduled them.
    form->N7Click();
    QCOMPARE(focused, QStringLiteral("Edit1:abc"));
    QCOMPARE(form->Memo1->lines(), QStringList({"aXc", "aXcaXc"}));

    // Opened again, after "実行" had the focus: the search string again, Space presses.
    typeIntoDialog(
        form->PelkoTikanForm,
        [] {
            type("X");
            press(Qt::Key_Tab);
            type("-");
            press(Qt::Key_Tab);
            press(Qt::Key_Space);
        },
        &focused);
    form->N7Click();
    // The pre-fill comes from the text as it is now, so it shows the first replacement's result
    // and not the "b" typed last time.
    QCOMPARE(focused, QStringLiteral("Edit1:aXc"));
    QCOMPARE(form->Memo1->lines(), QStringList({"a-c", "a-ca-c"}));
}

// The addition dialog opens on its checked radio button (the group is the first tab
// stop); Tab passes the digit count, disabled in decimal, to the amount, selected.
void TestDialogCommands::additionByKeyboard()
{
    form->Memo1->setLines({"A1", "B7"});
    QString focused;
    typeIntoDialog(
        form->PelkoKasanForm,
        [] {
            press(Qt::Key_Tab);
            type("10");
            press(Qt::Key_Tab);
            press(Qt::Key_Enter);
        },
        &focused);
    form->N14Click();
    QCOMPARE(focused, QStringLiteral("RadioButton2"));
    QCOMPARE(form->Memo1->lines(), QStringList({"A11", "B17"}));

    // In hexadecimal the radio buttons are off: the digit count comes first.
    form->PelkoKasanForm->SpeedButton2->click();
    typeIntoDialog(
        form->PelkoKasanForm,
        [] {
            type("1");
            press(Qt::Key_Tab);
            press(Qt::Key_Tab);
            press(Qt::Key_Tab);
            press(Qt::Key_Space);  // "取り消し"
        },
        &focused);
    form->N14Click();
    QCOMPARE(focused, QStringLiteral("Edit2:2"));
    // The typed digit count stays in the dialog although it was cancelled; only the editor's text
    // is left alone.
    QCOMPARE(form->PelkoKasanForm->UpDown1->position(), 1);
    QCOMPARE(form->Memo1->lines(), QStringList({"A11", "B17"}));
}

// The numbering dialog opens in the prefix; Tab visits the fields in their tab order,
// each with its text selected, then "追加".
void TestDialogCommands::numberingByKeyboard()
{
    form->Memo1->setLines({"top"});
    QString focused;
    QStringList visited;
    typeIntoDialog(
        form->PelkoRenbanForm,
        [&visited] {
            type("P");
            for (const char* text : {"7", "-", "2", "3"}) {
                press(Qt::Key_Tab);
                // The stop is recorded before typing, while its old text is still selected. The
                // cast relies on all four stops being line edits; the button after them is
                // recorded by name alone.
                visited.append(QApplication::focusWidget()->objectName() + ":"
                               + qobject_cast<QLineEdit*>(QApplication::focusWidget())->selectedText());
                type(text);
            }
            press(Qt::Key_Tab);
            visited.append(QApplication::focusWidget()->objectName());
            press(Qt::Key_Return);
        },
        &focused);
    form->N17Click();
    QCOMPARE(focused, QStringLiteral("Edit1:"));
    // Edit5, the step, comes before Edit4, the count, so the typed 2 and 3 mean steps of 2 and
    // three numbers.
    QCOMPARE(visited, QStringList({"Edit2:00", "Edit3:", "Edit5:1", "Edit4:16", "Button1"}));
    // Prefix P, start 7, suffix "-": 7, 9 and 11. The start typed as a single digit gives no
    // leading zeros, unlike the default 00.
    QCOMPARE(form->Memo1->lines(), QStringList({"top", "P7-", "P9-", "P11-"}));
}

QTEST_MAIN(TestDialogCommands)
#include "tst_dialogcommands.moc"
