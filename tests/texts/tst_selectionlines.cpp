#include "texts/selectionlines.h"

#include <QTest>

class TestSelectionLines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void split_data();
    void split();
    void join_data();
    void join();
};

void TestSelectionLines::split_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("one line") << "abc" << QStringList{"abc"};
    QTest::newRow("final break adds no line") << "a\r\n" << QStringList{"a"};
    QTest::newRow("CR LF, lone CR, lone LF") << "a\r\nb\rc\nd" << QStringList{"a", "b", "c", "d"};
    QTest::newRow("LF CR is two breaks") << "a\n\rb" << QStringList{"a", "", "b"};
    QTest::newRow("empty lines kept") << "\n\nx" << QStringList{"", "", "x"};
}

void TestSelectionLines::split()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(SplitSelectionLines(text), lines);
}

void TestSelectionLines::join_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("text");
    QTest::newRow("blanks trimmed from both ends") << QStringList{"  abc  "} << "abc";
    QTest::newRow("no final break") << QStringList{"a", "b"} << "a\r\nb";
    QTest::newRow("ideographic space kept") << QStringList{u"\u3000a\u3000"_qs} << u"\u3000a\u3000"_qs;
    QTest::newRow("only blanks and breaks") << QStringList{" ", "\t", ""} << "";
}

void TestSelectionLines::join()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, text);
    QCOMPARE(JoinSelectionLines(lines), text);
}

QTEST_APPLESS_MAIN(TestSelectionLines)
#include "tst_selectionlines.moc"
