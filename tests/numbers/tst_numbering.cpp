#include "numbers/integertext.h"
#include "numbers/numbering.h"

#include <QTest>

namespace {

NumberingFields fields(Radix radix, const QString& prefix, const QString& start, const QString& suffix,
                       const QString& step, const QString& count)
{
    return {radix, prefix, start, suffix, step, count};
}

}  // namespace

class TestNumbering : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void numbered_data();
    void numbered();
    void fixed_data();
    void fixed();
    void errors_data();
    void errors();
    void upperAsciiOnly();
};

void TestNumbering::numbered_data()
{
    QTest::addColumn<NumberingFields>("input");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QStringList>("lines");

    const Radix dec = Radix::Decimal;
    const Radix hex = Radix::Hexadecimal;
    const Radix oct = Radix::Octal;
    QStringList defaults;
    for (int i = 0; i < 16; ++i)
        defaults << QStringLiteral("%1").arg(i, 2, 10, QChar(u'0'));
    QTest::newRow("defaults") << fields(dec, "", "00", "", "1", "16") << "[ 00 ] ～ [ 15 ]" << defaults;
    QTest::newRow("three wide") << fields(dec, "", "001", "", "1", "12") << "[ 001 ] ～ [ 012 ]"
                                << QStringList{"001", "002", "003", "004", "005", "006",
                                               "007", "008", "009", "010", "011", "012"};
    QTest::newRow("prefix upper-cased") << fields(dec, "No.", "1", "", "2", "3") << "[ NO.1 ] ～ [ NO.5 ]"
                                        << QStringList{"NO.1", "NO.3", "NO.5"};
    QTest::newRow("suffix") << fields(dec, "", "8", "b", "1", "3") << "[ 8B ] ～ [ 10B ]"
                            << QStringList{"8B", "9B", "10B"};
    QTest::newRow("hex") << fields(hex, "", "0a", "", "1", "3") << "[ 0A ] ～ [ 0C ]" << QStringList{"0A", "0B", "0C"};
    QTest::newRow("hex defaults preview")
        << fields(hex, "", "00", "", "1", "2") << "[ 00 ] ～ [ 01 ]" << QStringList{"00", "01"};
    QTest::newRow("hex wraps") << fields(hex, "", "FFFFFFFF", "", "1", "2") << "[ FFFFFFFF ] ～ [ 00000000 ]"
                               << QStringList{"FFFFFFFF", "00000000"};
    QTest::newRow("octal") << fields(oct, "", "06", "", "1", "4") << "[ 06 ] ～ [ 11 ]"
                           << QStringList{"06", "07", "10", "11"};
    QTest::newRow("octal 9 weighs 9") << fields(oct, "", "19", "", "1", "2") << "[ 19 ] ～ [ 22 ]"
                                      << QStringList{"21", "22"};
    QTest::newRow("octal below zero") << fields(oct, "", "00", "", "-1", "2") << "[ 00 ] ～ [ 37777777777 ]"
                                      << QStringList{"00", "37777777777"};
    QTest::newRow("step empty") << fields(dec, "", "05", "", "", "3") << "[ 05 ] ～ [ 05 ]"
                                << QStringList{"05", "05", "05"};
    QTest::newRow("step 0") << fields(dec, "", "05", "", "0", "2") << "[ 05 ] ～ [ 05 ]" << QStringList{"05", "05"};
    QTest::newRow("step invalid") << fields(dec, "", "05", "", "x", "2") << "[ 05 ] ～ [ 05 ]"
                                  << QStringList{"05", "05"};
    QTest::newRow("count 0") << fields(dec, "", "05", "", "1", "0") << "[ 05 ] ～ [ 04 ]" << QStringList{};
    QTest::newRow("decimal start in hex form")
        << fields(dec, "", "0x10", "", "1", "2") << "[ 0X10 ] ～ [ 0017 ]" << QStringList{"0016", "0017"};
    QTest::newRow("negative start") << fields(dec, "", "-2", "", "1", "4") << "[ -2 ] ～ [ 01 ]"
                                    << QStringList{"-02", "-01", "00", "01"};
    QTest::newRow("decimal wraps") << fields(dec, "", "2147483647", "", "1", "2") << "[ 2147483647 ] ～ [ -2147483648 ]"
                                   << QStringList{"2147483647", "-2147483648"};
}

void TestNumbering::numbered()
{
    QFETCH(NumberingFields, input);
    QFETCH(QString, preview);
    QFETCH(QStringList, lines);

    QCOMPARE(RangePreview(input, ReadNumber(input.startText, input.radix)), preview);
    QCOMPARE(NumberedLines(input), lines);
}

void TestNumbering::fixed_data()
{
    QTest::addColumn<NumberingFields>("input");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("copies") << fields(Radix::Decimal, "ab", "", "-x", "1", "3") << "[ AB-X ] x 3"
                            << QStringList{"AB-X", "AB-X", "AB-X"};
    QTest::newRow("radix and step play no part")
        << fields(Radix::Octal, "q", "", "", "zz", "1") << "[ Q ] x 1" << QStringList{"Q"};
    QTest::newRow("count 0") << fields(Radix::Decimal, "a", "", "", "1", "0") << "[ A ] x 0" << QStringList{};
}

void TestNumbering::fixed()
{
    QFETCH(NumberingFields, input);
    QFETCH(QString, preview);
    QFETCH(QStringList, lines);

    QCOMPARE(FixedPreview(input), preview);
    QCOMPARE(NumberedLines(input), lines);
}

void TestNumbering::errors_data()
{
    QTest::addColumn<NumberingFields>("input");
    QTest::addColumn<QString>("message");

    QTest::newRow("hex start") << fields(Radix::Hexadecimal, "", "0G", "", "1", "3") << "'$0G' は整数ではありません";
    QTest::newRow("octal start") << fields(Radix::Octal, "", "1a", "", "1", "3") << "'a' は整数ではありません";
    QTest::newRow("decimal start") << fields(Radix::Decimal, "", "-", "", "1", "3") << "'-' は整数ではありません";
    QTest::newRow("count") << fields(Radix::Decimal, "", "00", "", "1", "99999999999")
                           << "'99999999999' は整数ではありません";
    QTest::newRow("empty count without start")
        << fields(Radix::Decimal, "a", "", "", "1", "") << "'' は整数ではありません";
}

void TestNumbering::errors()
{
    QFETCH(NumberingFields, input);
    QFETCH(QString, message);

    try {
        NumberedLines(input);
        QFAIL("no error");
    } catch (const IntegerTextError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

void TestNumbering::upperAsciiOnly()
{
    QCOMPARE(UpperAscii(QStringLiteral("abz-ａｂ-äß-09")), QStringLiteral("ABZ-ａｂ-äß-09"));
}

QTEST_GUILESS_MAIN(TestNumbering)
#include "tst_numbering.moc"
