#include "commands/spacingtext.h"

#include <QLocale>
#include <QTest>

class TestSpacingText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void format_data();
    void format();
    void parse_data();
    void parse();
};

void TestSpacingText::format_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("two decimals") << QLocale::c() << 1.5 << "1.50";
    QTest::newRow("rounded") << QLocale::c() << -12.345678 << "-12.35";
    QTest::newRow("negative zero keeps its sign") << QLocale::c() << -0.003 << "-0.00";
    QTest::newRow("no grouping") << QLocale(QLocale::English, QLocale::UnitedStates) << 1234567.0 << "1234567.00";
    QTest::newRow("comma locale") << german << 1234.5 << "1234,50";
    QTest::newRow("minus sign stays ASCII") << QLocale(QLocale::Swedish, QLocale::Sweden) << -2.0 << "-2,00";
}

void TestSpacingText::format()
{
    QFETCH(QLocale, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    QLocale::setDefault(locale);
    QCOMPARE(FormatSpacing(value), text);
    QCOMPARE(ParseSpacing(text), QString::number(value, 'f', 2).toDouble());  // reads back
}

void TestSpacingText::parse_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    const QLocale german(QLocale::German, QLocale::Germany);
    QTest::newRow("number") << QLocale::c() << "-5.25" << -5.25;
    QTest::newRow("surrounding blanks") << QLocale::c() << " 2.5 " << 2.5;
    QTest::newRow("empty") << QLocale::c() << "" << 0.0;
    QTest::newRow("no number") << QLocale::c() << "abc" << 0.0;
    QTest::newRow("trailing garbage") << QLocale::c() << "1.5x" << 0.0;
    QTest::newRow("comma locale") << german << "1,5" << 1.5;
    QTest::newRow("grouping is no number") << german << "1.234" << 0.0;
    QTest::newRow("nan") << QLocale::c() << "nan" << 0.0;
    QTest::newRow("NaN") << QLocale::c() << "NaN" << 0.0;
    QTest::newRow("inf") << QLocale::c() << "inf" << 0.0;
    QTest::newRow("minus inf") << QLocale::c() << "-inf" << 0.0;
    QTest::newRow("beyond double") << QLocale::c() << "1e999" << 0.0;
    QTest::newRow("largest double") << QLocale::c() << "1e308" << 1e308;
}

void TestSpacingText::parse()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(double, value);
    QLocale::setDefault(locale);
    QCOMPARE(ParseSpacing(text), value);
}

QTEST_GUILESS_MAIN(TestSpacingText)
#include "tst_spacingtext.moc"
