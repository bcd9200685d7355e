#include "numbers/integertext.h"

#include <QTest>

class TestIntegerText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void errorNamesTheWholeText();
};

void TestIntegerText::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("decimal") << "123" << true << 123;
    QTest::newRow("leading spaces") << "   12" << true << 12;
    QTest::newRow("spaces before the sign") << "  -7" << true << -7;
    QTest::newRow("plus sign") << "+2" << true << 2;
    QTest::newRow("leading zeros") << "00000000002147483647" << true << 2147483647;
    QTest::newRow("decimal top") << "2147483647" << true << 2147483647;
    QTest::newRow("decimal bottom") << "-2147483648" << true << int(-2147483647 - 1);
    QTest::newRow("above the top") << "2147483648" << false << 0;
    QTest::newRow("below the bottom") << "-2147483649" << false << 0;
    QTest::newRow("trailing space") << "12 " << false << 0;
    QTest::newRow("leading tab") << "\t12" << false << 0;
    QTest::newRow("space after the sign") << "- 5" << false << 0;
    QTest::newRow("two signs") << "+-1" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("spaces only") << "   " << false << 0;
    QTest::newRow("lone plus") << "+" << false << 0;
    QTest::newRow("lone minus") << "-" << false << 0;
    QTest::newRow("lone dollar") << "$" << false << 0;
    QTest::newRow("lone 0x") << "0x" << false << 0;
    QTest::newRow("lone x") << "x" << false << 0;
    QTest::newRow("sign and prefix only") << "-$" << false << 0;
    QTest::newRow("full-width digits") << "１２" << false << 0;
    QTest::newRow("letters after digits") << "12abc" << false << 0;
    QTest::newRow("dollar") << "$1f" << true << 31;
    QTest::newRow("x") << "x10" << true << 16;
    QTest::newRow("X") << "X10" << true << 16;
    QTest::newRow("0x") << "0x10" << true << 16;
    QTest::newRow("0X") << "0X1A" << true << 26;
    QTest::newRow("hex all ones is -1") << "$FFFFFFFF" << true << -1;
    QTest::newRow("hex sign bit") << "$80000000" << true << int(-2147483647 - 1);
    QTest::newRow("negated hex") << "-$10" << true << -16;
    QTest::newRow("negated all ones") << "-$FFFFFFFF" << true << 1;
    QTest::newRow("9 digits, 8 significant") << "$0FFFFFFFF" << true << -1;
    QTest::newRow("9 significant digits") << "$1FFFFFFFF" << false << 0;
    QTest::newRow("not a hex digit") << "0x1G" << false << 0;
    QTest::newRow("space after prefix") << "$ 1" << false << 0;
}

void TestIntegerText::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);

    QCOMPARE(TryParseInteger(text).has_value(), valid);
    QCOMPARE(ParseIntegerOrZero(text), value);
    if (valid)
        QCOMPARE(ParseInteger(text), value);
    else
        QVERIFY_THROWS_EXCEPTION(IntegerTextError, ParseInteger(text));
}

void TestIntegerText::errorNamesTheWholeText()
{
    try {
        ParseInteger(QStringLiteral(" 12 "));
        QFAIL("no error");
    } catch (const IntegerTextError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("' 12 ' は整数ではありません"));
    }
}

QTEST_GUILESS_MAIN(TestIntegerText)
#include "tst_integertext.moc"
