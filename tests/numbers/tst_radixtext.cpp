#include "numbers/integertext.h"
#include "numbers/radixtext.h"

#include <QTest>

namespace {
const int32_t minInt = -2147483647 - 1;
}

class TestRadixText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void intPower_data();
    void intPower();
    void octalToInt_data();
    void octalToInt();
    void octalToIntNamesTheBadCharacter_data();
    void octalToIntNamesTheBadCharacter();
    void digitSets_data();
    void digitSets();
    void numberText_data();
    void numberText();
    void readNumber_data();
    void readNumber();
};

void TestRadixText::intPower_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("exponent");
    QTest::addColumn<int>("expected");
    QTest::newRow("exponent 0") << 8 << 0 << 1;
    QTest::newRow("negative exponent") << 8 << -3 << 1;
    QTest::newRow("8^3") << 8 << 3 << 512;
    QTest::newRow("negative base") << -2 << 3 << -8;
    QTest::newRow("2^31 wraps to the sign bit") << 2 << 31 << minInt;
    QTest::newRow("2^32 wraps to 0") << 2 << 32 << 0;
    QTest::newRow("10^10 wraps") << 10 << 10 << 1410065408;
}

void TestRadixText::intPower()
{
    QFETCH(int, base);
    QFETCH(int, exponent);
    QFETCH(int, expected);
    QCOMPARE(IntPower(base, exponent), expected);
}

void TestRadixText::octalToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("17") << "17" << 15;
    QTest::newRow("777") << "777" << 511;
    QTest::newRow("leading zeros") << "0000000010" << 8;
    QTest::newRow("9 weighs 9") << "19" << 17;
    QTest::newRow("8 weighs 8") << "08" << 8;
    QTest::newRow("11 digits wrap") << "37777777777" << -1;
}

void TestRadixText::octalToInt()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(OctalToInt(text), expected);
}

void TestRadixText::octalToIntNamesTheBadCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("letter") << "1a"
                            << "'a' は整数ではありません";
    QTest::newRow("space") << " 1"
                           << "' ' は整数ではありません";
    QTest::newRow("sign") << "+1"
                          << "'+' は整数ではありません";
    QTest::newRow("full-width digit") << "1２"
                                      << "'２' は整数ではありません";
}

void TestRadixText::octalToIntNamesTheBadCharacter()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        OctalToInt(text);
        QFAIL("no error");
    } catch (const IntegerTextError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

void TestRadixText::digitSets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("octal");
    QTest::addColumn<bool>("hex");
    QTest::newRow("empty") << "" << true << true;
    QTest::newRow("octal digits") << "01234567" << true << true;
    QTest::newRow("8 and 9") << "89" << false << true;
    QTest::newRow("hex letters both cases") << "ABCDEFabcdef" << false << true;
    QTest::newRow("G") << "0G" << false << false;
    QTest::newRow("space") << "1 " << false << false;
    QTest::newRow("full-width") << "ＡＢ" << false << false;
}

void TestRadixText::digitSets()
{
    QFETCH(QString, text);
    QFETCH(bool, octal);
    QFETCH(bool, hex);
    QCOMPARE(IsOctalText(text), octal);
    QCOMPARE(IsHexText(text), hex);
}

void TestRadixText::numberText_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<Radix>("radix");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("octal 0 width 0") << 0 << Radix::Octal << 0 << "";
    QTest::newRow("octal 0 width 2") << 0 << Radix::Octal << 2 << "00";
    QTest::newRow("octal 8 width 2") << 8 << Radix::Octal << 2 << "10";
    QTest::newRow("octal wider than width") << 511 << Radix::Octal << 2 << "777";
    QTest::newRow("octal -1") << -1 << Radix::Octal << 2 << "37777777777";
    QTest::newRow("octal -1 padded") << -1 << Radix::Octal << 12 << "037777777777";
    QTest::newRow("octal sign bit") << minInt << Radix::Octal << 2 << "20000000000";
    QTest::newRow("hex 0 width 0") << 0 << Radix::Hexadecimal << 0 << "0";
    QTest::newRow("hex padded") << 10 << Radix::Hexadecimal << 4 << "000A";
    QTest::newRow("hex upper case") << 255 << Radix::Hexadecimal << 1 << "FF";
    QTest::newRow("hex -1") << -1 << Radix::Hexadecimal << 2 << "FFFFFFFF";
    QTest::newRow("hex sign bit") << minInt << Radix::Hexadecimal << 1 << "80000000";
    QTest::newRow("decimal padded") << 5 << Radix::Decimal << 3 << "005";
    QTest::newRow("decimal wider than width") << 123 << Radix::Decimal << 2 << "123";
    QTest::newRow("decimal 0 width 0") << 0 << Radix::Decimal << 0 << "0";
    QTest::newRow("decimal negative padded") << -5 << Radix::Decimal << 3 << "-005";
    QTest::newRow("decimal negative wide") << -123 << Radix::Decimal << 2 << "-123";
    QTest::newRow("decimal bottom") << minInt << Radix::Decimal << 2 << "-2147483648";
}

void TestRadixText::numberText()
{
    QFETCH(int, value);
    QFETCH(Radix, radix);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(NumberText(value, radix, width), expected);
    switch (radix) {
    case Radix::Decimal:
        QCOMPARE(DecimalText(value, width), expected);
        break;
    case Radix::Hexadecimal:
        QCOMPARE(IntToHex(value, width), expected);
        break;
    case Radix::Octal:
        QCOMPARE(IntToOctal(value, width), expected);
        break;
    }
}

void TestRadixText::readNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Radix>("radix");
    QTest::addColumn<int>("expected");
    QTest::addColumn<QString>("error");
    QTest::newRow("decimal") << "015" << Radix::Decimal << 15 << "";
    QTest::newRow("decimal in a hex form") << "0x10" << Radix::Decimal << 16 << "";
    QTest::newRow("decimal invalid") << "1a" << Radix::Decimal << 0 << "'1a' は整数ではありません";
    QTest::newRow("hex") << "0a" << Radix::Hexadecimal << 10 << "";
    QTest::newRow("hex invalid names the $") << "0G" << Radix::Hexadecimal << 0 << "'$0G' は整数ではありません";
    QTest::newRow("octal with 9") << "19" << Radix::Octal << 17 << "";
    QTest::newRow("octal invalid") << "1x" << Radix::Octal << 0 << "'x' は整数ではありません";
}

void TestRadixText::readNumber()
{
    QFETCH(QString, text);
    QFETCH(Radix, radix);
    QFETCH(int, expected);
    QFETCH(QString, error);
    try {
        QCOMPARE(ReadNumber(text, radix), expected);
        QVERIFY(error.isEmpty());
    } catch (const IntegerTextError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), error);
    }
}

QTEST_GUILESS_MAIN(TestRadixText)
#include "tst_radixtext.moc"
