#include "numbers/numbersplit.h"

#include <QTest>

class TestNumberSplit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void split_data();
    void split();
};

void TestNumberSplit::split_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("fromEnd");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("suffix");

    QTest::newRow("last run") << "A09" << true << "A"
                              << "09"
                              << "";
    QTest::newRow("first of two runs") << "1-2" << false << ""
                                       << "1"
                                       << "-2";
    QTest::newRow("last of two runs") << "1-2" << true << "1-"
                                      << "2"
                                      << "";
    QTest::newRow("first run, text around") << "X12Y34Z" << false << "X"
                                            << "12"
                                            << "Y34Z";
    QTest::newRow("last run, text around") << "X12Y34Z" << true << "X12Y"
                                           << "34"
                                           << "Z";
    QTest::newRow("all digits") << "123" << true << ""
                                << "123"
                                << "";
    QTest::newRow("blanks trimmed") << "  A1  " << true << "A"
                                    << "1"
                                    << "";
    QTest::newRow("controls trimmed") << "\t\r\x01X5\x1f" << false << "X"
                                      << "5"
                                      << "";
    QTest::newRow("ideographic space kept") << "\u3000A1\u3000" << true << "\u3000A"
                                            << "1"
                                            << "\u3000";
    QTest::newRow("no digits, from start") << " AB " << false << "AB"
                                           << ""
                                           << "";
    QTest::newRow("no digits, from end") << " AB " << true << ""
                                         << ""
                                         << "AB";
    QTest::newRow("full-width digits are text") << "ＡＢ１２" << true << ""
                                                << ""
                                                << "ＡＢ１２";
    QTest::newRow("empty") << "" << false << ""
                           << ""
                           << "";
}

void TestNumberSplit::split()
{
    QFETCH(QString, line);
    QFETCH(bool, fromEnd);
    QFETCH(QString, prefix);
    QFETCH(QString, digits);
    QFETCH(QString, suffix);

    const NumberSplit split = SplitNumber(line, fromEnd);
    QCOMPARE(split.prefix, prefix);
    QCOMPARE(split.digits, digits);
    QCOMPARE(split.suffix, suffix);
}

QTEST_GUILESS_MAIN(TestNumberSplit)
#include "tst_numbersplit.moc"
