// The memo control: lines as the commands count and read them, breaks that come in by
// paste or Shift+Enter, and program edits that the editor's own undo leaves alone.
#include "forms/lineeditor.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

class TestLineEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lineCounts_data();
    void lineCounts();
    void pastedBreaksEndLines();
    void shiftEnterEndsALine();
    void programEditsAreNotTheEditorsUndo();
    void linesReadAfterAnEditAreCurrent();
    void replaceLinesInTheMiddle();
};

void TestLineEditor::lineCounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("controlLines");
    QTest::newRow("empty") << "" << 0 << 1;
    QTest::newRow("one line") << "a" << 1 << 1;
    QTest::newRow("final break") << "a\n" << 1 << 2;
    QTest::newRow("two lines") << "a\nb" << 2 << 2;
    QTest::newRow("blank lines count") << "\n\n" << 2 << 3;
}

void TestLineEditor::lineCounts()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    QFETCH(int, controlLines);
    LineEditor editor;
    editor.setText(text);
    QCOMPARE(editor.lineCount(), lines);
    QCOMPARE(editor.controlLineCount(), controlLines);
    QCOMPARE(editor.text(), text);
}

// Text from other programs brings CR LF, lone CRs and Unicode separators: each is one
// line break, so no line is split or joined unseen.
void TestLineEditor::pastedBreaksEndLines()
{
    LineEditor editor;
    editor.show();
    QApplication::clipboard()->setText(QStringLiteral("a\r\nb\rc\u2028d\u2029e"));
    QTest::keyClick(&editor, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor.lines(), QStringList({"a", "b", "c", "d", "e"}));
}

void TestLineEditor::shiftEnterEndsALine()
{
    LineEditor editor;
    editor.show();
    QTest::keyClicks(&editor, QStringLiteral("ab"));
    QTest::keyClick(&editor, Qt::Key_Left);
    QTest::keyClick(&editor, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(editor.lines(), QStringList({"a", "b"}));
}

// The Undo button falls back to the program's snapshot after a program edit; what the
// user types is the editor's own to undo.
void TestLineEditor::programEditsAreNotTheEditorsUndo()
{
    LineEditor editor;
    editor.show();
    editor.setLines({"a", "b"});
    QVERIFY(!editor.canUndo());
    editor.setSelection(1);
    QTest::keyClick(&editor, Qt::Key_X);
    QVERIFY(editor.canUndo());
    editor.replaceLines(1, {"c"});
    QVERIFY(!editor.canUndo());
    QCOMPARE(editor.lines(), QStringList({"ax", "c"}));
}

// Reading neighbouring lines is served from the line read last: an edit in between must
// not leave a stale line behind.
void TestLineEditor::linesReadAfterAnEditAreCurrent()
{
    LineEditor editor;
    editor.setLines({"a", "b", "c"});
    QCOMPARE(editor.line(1), QStringLiteral("b"));
    editor.insertLine(0, QStringLiteral("new"));
    QCOMPARE(editor.line(1), QStringLiteral("a"));
    QCOMPARE(editor.line(2), QStringLiteral("b"));
    editor.setSelection(0, 3);
    editor.replaceSelection(QString());
    QCOMPARE(editor.line(1), QStringLiteral("a"));
    QCOMPARE(editor.line(0), QString());
    QCOMPARE(editor.line(7), QString());
}

void TestLineEditor::replaceLinesInTheMiddle()
{
    LineEditor editor;
    editor.setLines({"a", "b", "c", "d"});
    editor.replaceLines(1, {"x\r\ny", "z"});
    QCOMPARE(editor.lines(), QStringList({"a", "x", "y", "z", "d"}));
    editor.replaceLines(9, {"never"});
    QCOMPARE(editor.lineCount(), 5);
}

QTEST_MAIN(TestLineEditor)
#include "tst_lineeditor.moc"
