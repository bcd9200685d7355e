/*
 * Checks a dialog that writes a run of numbers into a text editor, from a prefix, start, suffix,
 * step, count and radix. A fresh form, editor and error recorder are built around each test row,
 * and the settings go in through the form's own buttons and fields, so its live preview reacts
 * just as it does for a user. The outcome is read from the editor's lines, the snapshots the form
 * asks for before it edits, the recorded errors and the dialog's result. Table rows pair settings
 * with the expected lines or message.
 */
#include "dialogs/PelkoRenbanUnit.h"

#include "common/recordingmessages.h"
#include "dialogtesting.h"
#include "forms/lineeditor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QValidator>

namespace {

// The dialog's settings as a row of test data.
struct Entry {
    // These defaults match what a new form shows, so a row states just what it changes. The radix
    // is given as the object name of its button.
    QString radixButton = QStringLiteral("SpeedButton1");
    QString prefix;
    QString start = QStringLiteral("00");
    QString suffix;
    QString step = QStringLiteral("1");
    QString count = QStringLiteral("16");
};

// Both ends are included and short numbers are filled with zeros: numbers(1, 12, 3) runs from
// "001" to "012". A first above last gives an empty list.
QStringList numbers(int first, int last, int width)
{
    QStringList list;
    for (int i = first; i <= last; ++i)
        list.append(QStringLiteral("%1").arg(i, width, 10, QChar(u'0')));
    return list;
}

}  // namespace

// Lets Entry travel through a test data column. The macro specialises a template of the global
// namespace, so it has to stand outside the unnamed one.
Q_DECLARE_METATYPE(Entry)

class TestPelkoRenbanUnit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void initialState();
    void radixPreview_data();
    void radixPreview();
    void generation_data();
    void generation();
    void generationError_data();
    void generationError();
    void previewKeepsItsTextOnError();
    void previewWithoutStartNumber();
    void cancelAddsNothing();
    void countAndStepTakeDigitsOnly();

private:
    void enter(const Entry& entry);

    // Editor and form are built with this widget as owner and are not deleted on their own;
    // cleanup() deletes the owner and counts on it to take them along.
    QWidget* owner_ = nullptr;
    LineEditor* editor_ = nullptr;
    TPelkoRenbanForm* form_ = nullptr;
    RecordingMessages* messages_ = nullptr;
    QList<QStringList> snapshots_;  // the editor's lines at each undo snapshot
};

void TestPelkoRenbanUnit::init()
{
    // Made before the form, so an error raised while the form is being built is recorded too;
    // initialState() expects none.
    messages_ = new RecordingMessages;
    owner_ = new QWidget;
    editor_ = new LineEditor(owner_);
    snapshots_.clear();
    // The callback reads the lines at the moment the form calls it, so an entry shows the editor
    // as it was then, not as it ends up.
    form_ = new TPelkoRenbanForm(owner_, editor_, [this] { snapshots_.append(editor_->lines()); });
}

void TestPelkoRenbanUnit::cleanup()
{
    // The widgets go first, so the recorder still exists while they are torn down.
    delete owner_;
    delete messages_;
}

// Each call below can refresh the preview, so half-entered settings are evaluated on the way. The
// radix comes first for that reason: "0a" has to arrive when hexadecimal is already chosen, or it
// would be read as a decimal number. setText() is not held back by a validator, which lets rows
// enter an empty or far too large count.
void TestPelkoRenbanUnit::enter(const Entry& entry)
{
    form_->findChild<QToolButton*>(entry.radixButton)->click();
    form_->Edit1->setText(entry.prefix);
    form_->Edit2->setText(entry.start);
    form_->Edit3->setText(entry.suffix);
    form_->Edit5->setText(entry.step);
    form_->Edit4->setText(entry.count);
}

// The columns are meant for CheckLayoutRow(); layout() fetches nothing itself.
void TestPelkoRenbanUnit::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");  // a label gives only its top left
    QTest::addColumn<QString>("caption");
    QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(7, 3, 43, 22) << "10 進";
    QTest::newRow("SpeedButton2") << "SpeedButton2" << QRect(47, 3, 43, 22) << "16 進";
    QTest::newRow("SpeedButton3") << "SpeedButton3" << QRect(88, 3, 43, 22) << "8 進";
    QTest::newRow("Label5") << "Label5" << QRect(137, 3, 0, 0) << "10進";
    QTest::newRow("Label1") << "Label1" << QRect(11, 36, 0, 0) << "前固定";
    QTest::newRow("Label2") << "Label2" << QRect(71, 36, 0, 0) << "開始数";
    QTest::newRow("Label3") << "Label3" << QRect(135, 36, 0, 0) << "後固定";
    QTest::newRow("Edit1") << "Edit1" << QRect(6, 54, 57, 22) << "";
    QTest::newRow("Edit2") << "Edit2" << QRect(69, 55, 57, 22) << "00";
    QTest::newRow("Edit3") << "Edit3" << QRect(132, 55, 57, 22) << "";
    QTest::newRow("Label6") << "Label6" << QRect(26, 86, 0, 0) << "アップ数";
    QTest::newRow("Edit5") << "Edit5" << QRect(69, 82, 60, 22) << "1";
    QTest::newRow("Label4") << "Label4" << QRect(27, 113, 0, 0) << "作成数";
    QTest::newRow("Edit4") << "Edit4" << QRect(69, 109, 60, 22) << "16";
    QTest::newRow("Label7") << "Label7" << QRect(20, 138, 0, 0) << "( 開始数なしで固定文字作成 )";
    // The preview is already worked out from the defaults: 16 numbers from 0 in steps of 1 end at
    // 15, padded to the two characters of "00".
    QTest::newRow("StaticText1") << "StaticText1" << QRect(8, 157, 185, 17) << "[ 00 ] ～ [ 15 ]";
    QTest::newRow("Button3") << "Button3" << QRect(8, 197, 55, 25) << "挿入";
    QTest::newRow("Button1") << "Button1" << QRect(69, 197, 57, 25) << "追加";
    QTest::newRow("Button2") << "Button2" << QRect(132, 197, 56, 25) << "取り消し";
}

void TestPelkoRenbanUnit::layout()
{
    CheckLayoutRow(form_);
}

void TestPelkoRenbanUnit::initialState()
{
    QCOMPARE(form_->objectName(), QStringLiteral("PelkoRenbanForm"));
    QCOMPARE(form_->windowTitle(), QStringLiteral("連作成番"));
    QCOMPARE(form_->windowType(), Qt::Dialog);
    // Equal minimum and maximum sizes keep the window from being resized.
    QCOMPARE(form_->minimumSize(), QSize(196, 230));
    QCOMPARE(form_->maximumSize(), QSize(196, 230));
    QVERIFY(form_->SpeedButton1->isChecked());
    QVERIFY(form_->Label6->isEnabled());
    QVERIFY(form_->Edit5->isEnabled());
    QCOMPARE(form_->Label5->font().pixelSize(), 19);
    QVERIFY(form_->Label5->font().bold());
    QCOMPARE(form_->StaticText1->font().pixelSize(), 12);
    QVERIFY(form_->StaticText1->font().bold());
    QCOMPARE(form_->StaticText1->frameShadow(), QFrame::Sunken);
    QCOMPARE(form_->StaticText1->alignment(), Qt::AlignCenter);
    for (QLineEdit* edit : {form_->Edit1, form_->Edit2, form_->Edit3, form_->Edit4, form_->Edit5}) {
        QCOMPARE(edit->font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(edit->font().pixelSize(), 12);
        QVERIFY(edit->font().bold());
        QCOMPARE(edit->alignment(), Qt::AlignCenter);
        // Without an input method, keystrokes reach the field directly instead of going through a
        // composition window.
        QVERIFY(!edit->testAttribute(Qt::WA_InputMethodEnabled));
    }
    // An auto-default button would be pressed by Return while an edit field has the focus.
    for (QPushButton* button : {form_->Button1, form_->Button2, form_->Button3})
        QVERIFY(!button->autoDefault());
    // Edit5 comes before Edit4 because it sits higher in the window (y 82 against 109). Button3
    // comes last although it is the leftmost button.
    QCOMPARE(TabOrder(form_),
             (QStringList{"Edit1", "Edit2", "Edit3", "Edit5", "Edit4", "Button1", "Button2", "Button3"}));
    QVERIFY(messages_->errors.isEmpty());
}

void TestPelkoRenbanUnit::radixPreview_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("caption");
    // The sixteenth number is 15, which is 0F in hexadecimal and 17 in octal. The start text stays
    // "00" in each radix.
    QTest::newRow("hexadecimal") << "SpeedButton2"
                                 << "[ 00 ] ～ [ 0F ]"
                                 << "16進";
    // The leading space belongs to the caption and is compared exactly.
    QTest::newRow("octal") << "SpeedButton3"
                           << "[ 00 ] ～ [ 17 ]"
                           << " 8進";
    // This button is already checked on a new form; pressing it again must leave preview and
    // caption as they were.
    QTest::newRow("decimal") << "SpeedButton1"
                             << "[ 00 ] ～ [ 15 ]"
                             << "10進";
}

void TestPelkoRenbanUnit::radixPreview()
{
    QFETCH(QString, button);
    QFETCH(QString, preview);
    QFETCH(QString, caption);
    form_->findChild<QToolButton*>(button)->click();
    QCOMPARE(form_->StaticText1->text(), preview);
    QCOMPARE(form_->Label5->text(), caption);
}

void TestPelkoRenbanUnit::generation_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("text");  // the editor's text before
    QTest::addColumn<int>("selStart");  // character position of the selection's start
    QTest::addColumn<int>("selLength");
    QTest::addColumn<bool>("insert");
    QTest::addColumn<QStringList>("lines");  // the editor's lines after

    // Each line takes three characters with its break, so position p lies on line p / 3, counted
    // from 0.
    const QString five = QStringLiteral("l1\nl2\nl3\nl4\nl5");
    Entry three;
    three.count = QStringLiteral("3");

    QTest::newRow("defaults appended") << Entry{} << "" << 0 << 0 << false << numbers(0, 15, 2);
    QTest::newRow("append after lines") << three << "a\nb" << 0 << 0 << false
                                        << QStringList{"a", "b", "00", "01", "02"};
    // The empty line after the final break is filled, not kept: the result is the same as without
    // that break.
    QTest::newRow("append after a final break") << three << "a\nb\n"
                                                << 0 << 0 << false << QStringList{"a", "b", "00", "01", "02"};
    // Position 7 is inside "l3" (6 to 8). The numbers go above the whole line, and the line is not
    // split at the caret.
    QTest::newRow("insert before the caret line")
        << three << five << 7 << 0 << true << QStringList{"l1", "l2", "00", "01", "02", "l3", "l4", "l5"};
    // The selection runs from 4, in "l2", to 10, in "l4". Its first line decides the place, and
    // the selected text is not replaced.
    QTest::newRow("insert before the selection's first line")
        << three << five << 4 << 6 << true << QStringList{"l1", "00", "01", "02", "l2", "l3", "l4", "l5"};
    QTest::newRow("insert on the last line")
        << three << five << 13 << 0 << true << QStringList{"l1", "l2", "l3", "l4", "00", "01", "02", "l5"};
    QTest::newRow("insert into an empty editor") << three << "" << 0 << 0 << true << QStringList{"00", "01", "02"};
    // Position 2 is the empty line after the break. The numbers take its place, so no blank line
    // is left at the end.
    QTest::newRow("insert after a final break") << three << "a\n"
                                                << 2 << 0 << true << QStringList{"a", "00", "01", "02"};

    // The width of the numbers comes from the length of the start text, here three characters.
    Entry e;
    e.start = QStringLiteral("001");
    e.count = QStringLiteral("12");
    QTest::newRow("three wide") << e << "" << 0 << 0 << false << numbers(1, 12, 3);
    e = Entry{};
    e.prefix = QStringLiteral("No.");
    e.start = QStringLiteral("1");
    e.step = QStringLiteral("2");
    e.count = QStringLiteral("3");
    // One character of start text means no padding: 1, 1 + 2 and 1 + 4. The prefix is turned to
    // upper case, as are hexadecimal digits in the next row.
    QTest::newRow("prefix upper-cased") << e << "" << 0 << 0 << false << QStringList{"NO.1", "NO.3", "NO.5"};
    e = Entry{};
    e.radixButton = QStringLiteral("SpeedButton2");
    e.start = QStringLiteral("0a");
    e.count = QStringLiteral("3");
    QTest::newRow("hexadecimal") << e << "" << 0 << 0 << false << QStringList{"0A", "0B", "0C"};
    e = Entry{};
    e.radixButton = QStringLiteral("SpeedButton3");
    e.start = QStringLiteral("06");
    e.count = QStringLiteral("4");
    QTest::newRow("octal") << e << "" << 0 << 0 << false << QStringList{"06", "07", "10", "11"};
    // The radix button stays octal from the row above. The digit 9 is accepted at its face value:
    // 1 * 8 + 9 = 17, written 21 in octal, and then 18, written 22.
    e.start = QStringLiteral("19");
    e.count = QStringLiteral("2");
    QTest::newRow("octal 9 weighs 9") << e << "" << 0 << 0 << false << QStringList{"21", "22"};
    e = Entry{};
    e.start = QStringLiteral("05");
    // An empty step counts as 0 and raises no error, so the start number repeats.
    e.step = QString();
    e.count = QStringLiteral("3");
    QTest::newRow("step empty") << e << "" << 0 << 0 << false << QStringList{"05", "05", "05"};
    e = Entry{};
    e.prefix = QStringLiteral("ab");
    // With no start number, prefix and suffix are joined and repeated count times; the step of 1
    // plays no part.
    e.start = QString();
    e.suffix = QStringLiteral("-x");
    e.count = QStringLiteral("3");
    QTest::newRow("no start number") << e << "" << 0 << 0 << false << QStringList{"AB-X", "AB-X", "AB-X"};
    e = Entry{};
    // Even in decimal the 0x form is understood: the value is 16, and the four characters typed
    // set the width, giving "0016".
    e.start = QStringLiteral("0x10");
    e.count = QStringLiteral("2");
    QTest::newRow("decimal start in hex form") << e << "" << 0 << 0 << false << QStringList{"0016", "0017"};
    e = Entry{};
    // Nothing is added, yet generation() still expects one snapshot and an accepted dialog.
    e.count = QStringLiteral("0");
    QTest::newRow("count 0") << e << "a" << 0 << 0 << false << QStringList{"a"};
}

void TestPelkoRenbanUnit::generation()
{
    QFETCH(Entry, entry);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(bool, insert);
    QFETCH(QStringList, lines);

    editor_->setText(text);
    editor_->setSelection(selStart, selLength);
    // Kept to show that the one snapshot was taken before the lines were added.
    const QStringList before = editor_->lines();
    enter(entry);
    // Shown first, as the later check that the form is hidden would otherwise hold without the
    // click closing it.
    form_->show();
    (insert ? form_->Button3 : form_->Button1)->click();

    QCOMPARE(editor_->lines(), lines);
    QCOMPARE(snapshots_, QList<QStringList>{before});
    QVERIFY(!form_->isVisible());
    QCOMPARE(form_->result(), int(QDialog::Accepted));
    // Left switched off, updates would keep the editor from repainting.
    QVERIFY(editor_->viewport()->updatesEnabled());
    // The editor's own undo stack must be empty: going back is a matter for the snapshots.
    QVERIFY(!editor_->canUndo());
    QVERIFY(messages_->errors.isEmpty());
}

void TestPelkoRenbanUnit::generationError_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("message");

    Entry e;
    e.radixButton = QStringLiteral("SpeedButton2");
    e.start = QStringLiteral("0G");
    // A hexadecimal start is read with "$" in front, and the message quotes it that way.
    QTest::newRow("hexadecimal start") << e << "'$0G' は整数ではありません";
    e = Entry{};
    e.radixButton = QStringLiteral("SpeedButton3");
    e.start = QStringLiteral("1a");
    // Octal text is read digit by digit, so the message names just the digit that failed, not the
    // whole "1a".
    QTest::newRow("octal start") << e << "'a' は整数ではありません";
    e = Entry{};
    e.start = QStringLiteral("-");
    QTest::newRow("decimal start") << e << "'-' は整数ではありません";
    e = Entry{};
    e.count = QStringLiteral("99999999999");
    // The value is beyond the 32-bit range and is reported in the same words as text that is no
    // number.
    QTest::newRow("count too big") << e << "'99999999999' は整数ではありません";
    e = Entry{};
    e.start = QString();
    e.count = QString();
    // Generating refuses an empty count here, although the preview takes it as 0 in the same
    // state.
    QTest::newRow("no start number, count empty") << e << "'' は整数ではありません";
}

void TestPelkoRenbanUnit::generationError()
{
    QFETCH(Entry, entry);
    QFETCH(QString, message);

    editor_->setText(QStringLiteral("a\nb"));
    // Position 2 is the start of "b", so a stray insertion would show up between the two lines.
    editor_->setSelection(2);
    enter(entry);
    // The previews run by enter() have already reported the bad value; what is counted from here
    // on comes from the button.
    messages_->errors.clear();
    QSignalSpy finished(form_, &QDialog::finished);
    form_->show();
    form_->Button3->click();

    QCOMPARE(messages_->errors, QStringList{message});
    QCOMPARE(editor_->lines(), (QStringList{"a", "b"}));
    // The snapshot comes before the numbers are worked out, so there is one even though the lines
    // stay as they were.
    QCOMPARE(snapshots_.size(), 1);
    // The dialog stays open after an error, so the user can correct the field.
    QVERIFY(form_->isVisible());
    QCOMPARE(finished.count(), 0);
    QVERIFY(editor_->viewport()->updatesEnabled());
}

void TestPelkoRenbanUnit::previewKeepsItsTextOnError()
{
    const QString error0G = QStringLiteral("'$0G' は整数ではありません");
    form_->SpeedButton2->click();
    QCOMPARE(form_->StaticText1->text(), QStringLiteral("[ 00 ] ～ [ 0F ]"));

    // A bad start: neither the preview nor the radix caption changes.
    form_->Edit2->setText(QStringLiteral("0G"));
    QCOMPARE(messages_->errors, QStringList{error0G});
    QCOMPARE(form_->StaticText1->text(), QStringLiteral("[ 00 ] ～ [ 0F ]"));
    QCOMPARE(form_->Label5->text(), QStringLiteral("16進"));
    form_->SpeedButton1->click();
    // Decimal is now chosen, so the start is quoted without "$". Reading it fails before the
    // caption is set, which leaves "16進" standing.
    QCOMPARE(messages_->errors.last(), QStringLiteral("'0G' は整数ではありません"));
    QCOMPARE(form_->Label5->text(), QStringLiteral("16進"));

    // A bad count after a good start: the caption follows the radix, the preview stays.
    form_->Edit2->setText(QStringLiteral("00"));
    // The radix chosen during the error took effect after all: as soon as the start is valid, both
    // texts turn decimal.
    QCOMPARE(form_->StaticText1->text(), QStringLiteral("[ 00 ] ～ [ 15 ]"));
    QCOMPARE(form_->Label5->text(), QStringLiteral("10進"));
    messages_->errors.clear();
    form_->Edit4->setText(QString());
    form_->SpeedButton3->click();
    // One error comes from emptying the count and one from the radix button, as each refreshes the
    // preview.
    QCOMPARE(messages_->errors, (QStringList{"'' は整数ではありません", "'' は整数ではありません"}));
    QCOMPARE(form_->Label5->text(), QStringLiteral(" 8進"));
    QCOMPARE(form_->StaticText1->text(), QStringLiteral("[ 00 ] ～ [ 15 ]"));
}

void TestPelkoRenbanUnit::previewWithoutStartNumber()
{
    form_->SpeedButton2->click();
    form_->Edit1->setText(QStringLiteral("ab"));
    form_->Edit3->setText(QStringLiteral("-x"));
    form_->Edit4->setText(QStringLiteral("3"));
    form_->Edit2->setText(QString());
    // Without a start number the preview shows the fixed text and how often it is repeated, and
    // the step field is switched off because it has no effect.
    QCOMPARE(form_->StaticText1->text(), QStringLiteral("[ AB-X ] x 3"));
    QVERIFY(!form_->Label6->isEnabled());
    QVERIFY(!form_->Edit5->isEnabled());
    QCOMPARE(form_->Label5->text(), QStringLiteral("16進"));
    form_->SpeedButton1->click();
    // With no number to show, a radix click does not touch the caption. The choice is kept,
    // though, and shows as "10進" once a start number is back.
    QCOMPARE(form_->Label5->text(), QStringLiteral("16進"));

    // Without a start number an empty count previews as 0, without an error.
    form_->Edit4->setText(QString());
    QCOMPARE(form_->StaticText1->text(), QStringLiteral("[ AB-X ] x 0"));
    QVERIFY(messages_->errors.isEmpty());

    form_->Edit4->setText(QStringLiteral("2"));
    form_->Edit2->setText(QStringLiteral("7"));
    QVERIFY(form_->Label6->isEnabled());
    QVERIFY(form_->Edit5->isEnabled());
    QCOMPARE(form_->StaticText1->text(), QStringLiteral("[ AB7-X ] ～ [ AB8-X ]"));
    QCOMPARE(form_->Label5->text(), QStringLiteral("10進"));
}

void TestPelkoRenbanUnit::cancelAddsNothing()
{
    editor_->setText(QStringLiteral("a"));
    form_->show();
    form_->Button2->click();
    QCOMPARE(form_->result(), int(QDialog::Rejected));
    QCOMPARE(editor_->lines(), QStringList{"a"});
    // Cancelling must not ask for a snapshot either, or it would leave an undo step that changes
    // nothing.
    QVERIFY(snapshots_.isEmpty());
}

void TestPelkoRenbanUnit::countAndStepTakeDigitsOnly()
{
    for (QLineEdit* edit : {form_->Edit4, form_->Edit5}) {
        edit->selectAll();
        // Real keystrokes are needed, since setText() would pass by the filter on typed input. Of
        // these seven keys just 1 and 2 get through, and they replace the selected text.
        QTest::keyClicks(edit, QStringLiteral("a-1 $2x"));
        QCOMPARE(edit->text(), QStringLiteral("12"));
    }
    // Count and step are both 12 now, so the last number is 0 + 11 * 12 = 132. The two-character
    // width is a minimum; longer numbers are not cut.
    QCOMPARE(form_->StaticText1->text(), QStringLiteral("[ 00 ] ～ [ 132 ]"));
}

QTEST_MAIN(TestPelkoRenbanUnit)
#include "tst_pelkorenbanunit.moc"
