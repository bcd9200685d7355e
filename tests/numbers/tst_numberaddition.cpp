#include "numbers/numberaddition.h"

#include <QTest>

class TestNumberAddition : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addToLine_data();
    void addToLine();
};

namespace {
// An expected text that stands for "line left unchanged".
const QString unchanged = QStringLiteral("<unchanged>");
}  // namespace

void TestNumberAddition::addToLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Radix>("radix");
    QTest::addColumn<int>("amount");
    QTest::addColumn<bool>("fromEnd");
    QTest::addColumn<int>("digitCount");
    QTest::addColumn<QString>("expected");

    const Radix dec = Radix::Decimal;
    QTest::newRow("dec carry") << "A09" << dec << 1 << true << 2 << "A10";
    QTest::newRow("dec grows") << "A99" << dec << 1 << true << 2 << "A100";
    QTest::newRow("dec keeps zeros") << "X007" << dec << 1 << true << 2 << "X008";
    QTest::newRow("dec last run") << "1-2" << dec << 1 << true << 2 << "1-3";
    QTest::newRow("dec first run") << "1-2" << dec << 1 << false << 2 << "2-2";
    QTest::newRow("dec trims a changed line") << "  A1  " << dec << 1 << true << 2 << "A2";
    QTest::newRow("dec no digits keeps blanks") << "  AB  " << dec << 1 << true << 2 << unchanged;
    QTest::newRow("dec full-width") << "ＡＢ１２" << dec << 1 << true << 2 << unchanged;
    QTest::newRow("dec run beyond int reads 0") << "N9999999999" << dec << 1 << true << 2 << "N0000000001";
    QTest::newRow("dec minus one") << "A05" << dec << -1 << true << 2 << "A04";
    QTest::newRow("dec minus sign is prefix") << "A-05" << dec << -1 << true << 2 << "A-04";
    QTest::newRow("dec negative sum padded") << "A005" << dec << -10 << true << 2 << "A-005";
    QTest::newRow("dec negative sum wide") << "A5" << dec << -100 << true << 2 << "A-95";
    QTest::newRow("dec wraps at the top") << "A2147483647" << dec << 1 << true << 2 << "A-2147483648";
    QTest::newRow("dec empty") << "" << dec << 1 << true << 2 << unchanged;
    QTest::newRow("dec blank") << " \t " << dec << 1 << true << 2 << unchanged;

    const Radix hex = Radix::Hexadecimal;
    QTest::newRow("hex mixed case carry") << "AB0f" << hex << 1 << true << 2 << "AB10";
    QTest::newRow("hex carry lengthens") << "FF" << hex << 1 << true << 2 << "100";
    QTest::newRow("hex shorter than N") << "a" << hex << 1 << true << 2 << "0B";
    QTest::newRow("hex not hex") << "ZZ" << hex << 1 << true << 2 << unchanged;
    QTest::newRow("hex tail with a blank") << "0F " << hex << 1 << true << 2 << unchanged;
    QTest::newRow("hex below zero") << "00" << hex << -1 << true << 2 << "FFFFFFFF";
    QTest::newRow("hex wraps to zero") << "FFFFFFFF" << hex << 1 << true << 8 << "00000000";
    QTest::newRow("hex to the sign bit") << "7FFFFFFF" << hex << 1 << true << 8 << "80000000";
    QTest::newRow("hex not trimmed") << " 0E" << hex << 1 << true << 2 << " 0F";
    QTest::newRow("hex ignores fromEnd") << "1-2" << hex << 1 << false << 1 << "1-3";
    QTest::newRow("hex empty") << "" << hex << 1 << true << 2 << unchanged;
    QTest::newRow("hex blank") << "  " << hex << 1 << true << 2 << unchanged;

    const Radix oct = Radix::Octal;
    QTest::newRow("oct carry") << "X07" << oct << 1 << true << 2 << "X10";
    QTest::newRow("oct 8 is no octal digit") << "X08" << oct << 1 << true << 2 << unchanged;
    QTest::newRow("oct shorter than N") << "7" << oct << 1 << true << 2 << "10";
    QTest::newRow("oct carry lengthens") << "X777" << oct << 1 << true << 3 << "X1000";
    QTest::newRow("oct below zero") << "00" << oct << -1 << true << 2 << "37777777777";
    QTest::newRow("oct empty") << "" << oct << 1 << true << 2 << unchanged;
}

void TestNumberAddition::addToLine()
{
    QFETCH(QString, line);
    QFETCH(Radix, radix);
    QFETCH(int, amount);
    QFETCH(bool, fromEnd);
    QFETCH(int, digitCount);
    QFETCH(QString, expected);

    const std::optional<QString> result = AddToLine(line, AdditionSettings{radix, amount, fromEnd, digitCount});
    QCOMPARE(result.value_or(unchanged), expected);
}

QTEST_GUILESS_MAIN(TestNumberAddition)
#include "tst_numberaddition.moc"
