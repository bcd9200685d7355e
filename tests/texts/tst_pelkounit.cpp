#include "texts/PelkoUnit.h"

#include <QTest>

namespace {

// Records named by `text`, placed at (x, y).
QList<Pelko> records(const QList<std::tuple<QString, double, double>>& items)
{
    QList<Pelko> list;
    for (const auto& [name, x, y] : items) {
        Pelko p;
        p.text = name;
        p.insPt = Point{x, y, 0};
        list.append(p);
    }
    return list;
}

QStringList names(const QList<Pelko>& list)
{
    QStringList result;
    for (const Pelko& p : list)
        result.append(p.text);
    return result;
}

}  // namespace

class TestPelkoUnit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sortTexts_data();
    void sortTexts();
    void sortTextsLeavesShortLists();
    void lastDataLineCount_data();
    void lastDataLineCount();
};

void TestPelkoUnit::sortTexts_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<Pelko>>("input");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("x ascending") << 0 << records({{"3", 3, 0}, {"1", 1, 0}, {"2", 2, 0}}) << QStringList{"1", "2", "3"};
    QTest::newRow("y descending") << 1 << records({{"1", 0, 1}, {"3", 0, 3}, {"2", 0, 2}})
                                  << QStringList{"3", "2", "1"};
    QTest::newRow("x ascending, a cycle and a fixed record")
        << 0 << records({{"4", 4, 0}, {"1", 1, 0}, {"3", 3, 0}, {"2", 2, 0}}) << QStringList{"1", "2", "3", "4"};
    QTest::newRow("x reversed six")
        << 0 << records({{"6", 6, 0}, {"5", 5, 0}, {"4", 4, 0}, {"3", 3, 0}, {"2", 2, 0}, {"1", 1, 0}})
        << QStringList{"1", "2", "3", "4", "5", "6"};
    // Equal keys are not exchanged with each other, yet the exchange order moves them.
    QTest::newRow("x equal keys") << 0 << records({{"B1", 5, 0}, {"B2", 5, 0}, {"A", 1, 0}})
                                  << QStringList{"A", "B2", "B1"};
    QTest::newRow("y equal keys") << 1 << records({{"B1", 0, 5}, {"B2", 0, 5}, {"A", 0, 9}})
                                  << QStringList{"A", "B2", "B1"};
    QTest::newRow("mode 2 unchanged") << 2 << records({{"3", 3, 0}, {"1", 1, 0}}) << QStringList{"3", "1"};
    QTest::newRow("negative mode unchanged") << -1 << records({{"3", 3, 0}, {"1", 1, 0}}) << QStringList{"3", "1"};
    QTest::newRow("auto column: top to bottom")
        << 3 << records({{"low", 2, 1}, {"top", 2, 9}, {"mid", 2, 5}}) << QStringList{"top", "mid", "low"};
    QTest::newRow("auto row: left to right")
        << 3 << records({{"r", 9, 4}, {"l", 1, 4}, {"m", 5, 4}}) << QStringList{"l", "m", "r"};
    QTest::newRow("auto equal spread: top to bottom")
        << 7 << records({{"a", 0, 0}, {"b", 4, 4}}) << QStringList{"b", "a"};
}

void TestPelkoUnit::sortTexts()
{
    QFETCH(int, mode);
    QFETCH(QList<Pelko>, input);
    QFETCH(QStringList, expected);
    SortTexts(mode, input);
    QCOMPARE(names(input), expected);
}

void TestPelkoUnit::sortTextsLeavesShortLists()
{
    // Records without a point are never read when there is nothing to order.
    QList<Pelko> empty;
    SortTexts(3, empty);
    QVERIFY(empty.isEmpty());
    QList<Pelko> one{Pelko{}};
    SortTexts(3, one);
    QCOMPARE(one.size(), 1);
}

void TestPelkoUnit::lastDataLineCount_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("expected");

    QTest::newRow("empty editor") << QStringList{""} << 0;
    QTest::newRow("one line") << QStringList{"a"} << 1;
    QTest::newRow("line then break") << QStringList{"a", ""} << 1;
    QTest::newRow("blank lines inside count") << QStringList{"a", "", "   ", "b"} << 4;
    QTest::newRow("trailing tab line") << QStringList{"a", "b", "\t"} << 2;
    QTest::newRow("control characters are blank") << QStringList{"a", QString(QChar(0x01)) + u' ' + QChar(0x1f)} << 1;
    QTest::newRow("ideographic space is content") << QStringList{"a", QString(QChar(0x3000))} << 2;
    QTest::newRow("all blank") << QStringList{" ", "\t", ""} << 0;
}

void TestPelkoUnit::lastDataLineCount()
{
    QFETCH(QStringList, lines);
    QFETCH(int, expected);
    QCOMPARE(LastDataLineCount(int32_t(lines.size()), [&](int32_t i) { return lines[i]; }), expected);
}

QTEST_APPLESS_MAIN(TestPelkoUnit)
#include "tst_pelkounit.moc"
