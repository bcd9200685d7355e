/*
 * Drives the main form's width conversions on text in Memo1 and checks the editor and the undo and
 * run state afterwards. Each test gets a new form from init, fills Memo1, and calls a click
 * handler or triggers an action. The handlers run to their end before they return, so the abort
 * test has to queue its press beforehand and rely on the event processing done during the
 * conversion.
 */
#include "app/Rore23_PelkoUnit.h"
#include "forms/messagepump.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Presses "中止" once `pumps` further rounds of event processing have passed:
// each round handles what the round before posted.
void abortAfterPumps(TPelkoMainForm* form, int pumps)
{
    // With pumps = 1 the first delivery counts down and posts again, and the second clicks. The
    // form is the context object, so a call still queued when the form is destroyed is dropped.
    QMetaObject::invokeMethod(
        form,
        [form, pumps] {
            if (pumps == 0)
                form->SpeedButton5->click();
            else
                abortAfterPumps(form, pumps - 1);
        },
        Qt::QueuedConnection);
}

}  // namespace

class TestConversionCommands : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;
    std::unique_ptr<TPelkoMainForm> form;

private Q_SLOTS:
    void init();
    void cleanup();

    void allLines_data();
    void allLines();
    void selection_data();
    void selection();
    void emptySelectionTakesNoSnapshot();
    void categories_data();
    void categories();
    void categoryOnEmptyEditor();
    void abortDuringCategoryConversion();
};

void TestConversionCommands::init()
{
    // The abort test counts one round of event processing per table pair, so the interval goes to
    // zero before a command runs.
    MessagePump::instance().setInterval(std::chrono::milliseconds(0));
    form = std::make_unique<TPelkoMainForm>(dir.filePath("pelko.ini"));
}

void TestConversionCommands::cleanup()
{
    form.reset();
}

void TestConversionCommands::allLines_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("result");
    // The half-width ｶ and its sound mark, two characters, become the single ガ; the N4 row takes
    // them apart again.
    QTest::newRow("to full width") << "N1" << QStringList{"A-1 ｶﾞ", "", "x"}
                                   << QStringList{u"Ａ－１\u3000ガ"_qs, "", "ｘ"};
    QTest::newRow("to half width") << "N4" << QStringList{u"Ａ－１\u3000ガ"_qs} << QStringList{"A-1 ｶﾞ"};
    QTest::newRow("lone mark and symbols to full width")
        << "N1" << QStringList{u"ﾟ\uFFE9\u2985"_qs} << QStringList{u"\u309A\u2190\uFF5F"_qs};
    QTest::newRow("symbols to half width")
        << "N4" << QStringList{u"\u2190\uFF5F\u25A0"_qs} << QStringList{u"\uFFE9\u2985\uFFED"_qs};
    QTest::newRow("parentheses") << "N28" << QStringList{")", "(a)[b]"} << QStringList{"）", "（a）[b]"};
}

void TestConversionCommands::allLines()
{
    QFETCH(QString, command);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, result);
    form->Memo1->setLines(lines);
    // Commands other than N1 and N4 end in N28Click, so a row for a further command needs its own
    // branch here.
    if (command == "N1")
        form->N1Click();
    else if (command == "N4")
        form->N4Click();
    else
        form->N28Click();
    QCOMPARE(form->Memo1->lines(), result);
    QVERIFY(!form->runFlag);
    form->SpeedButton4Click();
    QCOMPARE(form->Memo1->lines(), lines);
}

void TestConversionCommands::selection_data()
{
    QTest::addColumn<bool>("toFull");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("result");
    QTest::newRow("part of a line") << true << "abc def" << 4 << 3 << "abc ｄｅｆ";
    QTest::newRow("whole line with its break") << true << "ab\ncd" << 0 << 3 << "ａｂcd";
    // Characters 1 to 3 are blank, ｙ, blank. Converted they would read " y ", but the outer blanks
    // are dropped and only y goes back between x and z.
    QTest::newRow("converted blanks trimmed") << false << u"x\u3000ｙ\u3000z"_qs << 1 << 3 << "xyz";
}

void TestConversionCommands::selection()
{
    QFETCH(bool, toFull);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(QString, result);
    form->Memo1->setText(text);
    form->Memo1->setSelection(start, length);
    toFull ? form->N2Click() : form->N5Click();
    QCOMPARE(form->Memo1->text(), result);
}

void TestConversionCommands::emptySelectionTakesNoSnapshot()
{
    form->Memo1->setText("abc");
    form->N2Click();
    form->N5Click();
    QCOMPARE(form->Memo1->text(), QStringLiteral("abc"));
    QVERIFY(!form->undoFlag);
    QVERIFY(!form->runFlag);
    QVERIFY(!form->SpeedButton5->isEnabled());
}

void TestConversionCommands::categories_data()
{
    QTest::addColumn<QString>("itemName");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("result");
    // One line with a bit of every category.
    const QString half = QStringLiteral("ｶﾞｷﾟ 1+a\"\\");
    // ｶ and its mark combine to ガ. There is no single character for ｷ with ﾟ, so ｷ is converted
    // alone and the mark stays half width.
    QTest::newRow("katakana to full") << "N23" << half << u"ガキ\uFF9F 1+a\"\\"_qs;
    QTest::newRow("katakana to half") << "N24" << QStringLiteral("ガヶが") << QStringLiteral("ｶﾞヶが");
    QTest::newRow("digits to full") << "N091" << half << QStringLiteral("ｶﾞｷﾟ １+a\"\\");
    QTest::newRow("digits to half") << "N092" << QStringLiteral("１＋") << QStringLiteral("1＋");
    QTest::newRow("numeric to full") << "N094" << QStringLiteral("1+-.,") << QStringLiteral("１＋－．，");
    QTest::newRow("numeric to half") << "N093" << QStringLiteral("１＋－．，") << QStringLiteral("1+-.,");
    QTest::newRow("alphabet to full") << "AZ1" << QStringLiteral("aZ1") << QStringLiteral("ａＺ1");
    QTest::newRow("alphabet to half") << "AZ2" << QStringLiteral("ａＺ１") << QStringLiteral("aZ１");
    QTest::newRow("symbols to full") << "N27" << QStringLiteral(" \"'`\\") << u"\u3000\u201D\u2019\u2018\uFFE5"_qs;
    // Only the curly quote U+201D, which the row above produces, goes back to a plain quote; the
    // full-width U+FF02 is left as it is.
    QTest::newRow("symbols to half") << "N26" << u"\u3000\u201D\uFF02"_qs << u" \"\uFF02"_qs;
}

void TestConversionCommands::categories()
{
    QFETCH(QString, itemName);
    QFETCH(QString, line);
    QFETCH(QString, result);
    const std::pair<QAction*, QString> items[] = {
        {form->N23, "N23"},   {form->N24, "N24"}, {form->N091, "N091"}, {form->N092, "N092"}, {form->N093, "N093"},
        {form->N094, "N094"}, {form->AZ1, "AZ1"}, {form->AZ2, "AZ2"},   {form->N26, "N26"},   {form->N27, "N27"}};
    QAction* clicked = nullptr;
    for (const auto& [action, name] : items)
        if (name == itemName)
            clicked = action;
    QVERIFY(clicked);
    // The same line twice shows that the conversion goes on past the first line.
    form->Memo1->setLines({line, line});
    clicked->trigger();
    QCOMPARE(form->Memo1->lines(), QStringList({result, result}));
}

void TestConversionCommands::categoryOnEmptyEditor()
{
    form->N23Click(form->N23);
    QCOMPARE(form->Memo1->text(), QString());
    // Unlike an empty selection, an empty editor still gets its snapshot: undo is enabled although
    // the saved text is empty.
    QVERIFY(form->SpeedButton4->isEnabled());
    QCOMPARE(form->undoText, QString());
}

void TestConversionCommands::abortDuringCategoryConversion()
{
    QStringList lines(10, QStringLiteral("ｱ"));
    form->Memo1->setLines(lines);
    // The katakana table has 84 pairs, each followed by event processing: the
    // press lands while line index 3 is being converted.
    abortAfterPumps(form.get(), 3 * 84 + 40);
    form->N23Click(form->N23);
    QCOMPARE(form->Memo1->lines(), QStringList({"ア", "ア", "ア", "ア", "ｱ", "ｱ", "ｱ", "ｱ", "ｱ", "ｱ"}));
    // The snapshot holds the whole text from before the command, so undo can also take back the
    // four lines converted before the abort.
    QCOMPARE(form->undoText, lines.join(u'\n'));
}

QTEST_MAIN(TestConversionCommands)
#include "tst_conversioncommands.moc"
