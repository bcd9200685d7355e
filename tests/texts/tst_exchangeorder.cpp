#include "texts/exchangeorder.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <numeric>
#include <random>

namespace {

// The exchange sort itself, pair by pair: the reference the fast order must match.
std::vector<std::size_t> exchangeSort(std::vector<double> keys)
{
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        for (std::size_t j = i + 1; j < keys.size(); ++j) {
            if (keys[i] > keys[j]) {
                std::swap(keys[i], keys[j]);
                std::swap(order[i], order[j]);
            }
        }
    }
    return order;
}

// `count` keys drawn from `distinct` values, so that most keys have equals.
std::vector<double> randomKeys(std::mt19937& random, std::size_t count, int distinct)
{
    std::uniform_int_distribution<int> value(0, distinct - 1);
    std::vector<double> keys(count);
    for (double& key : keys)
        key = value(random) * 2.5;
    return keys;
}

using Keys = std::vector<double>;

}  // namespace

class TestExchangeOrder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void matchesExchangeSort_data();
    void matchesExchangeSort();
    void matchesOnRandomLists_data();
    void matchesOnRandomLists();
};

void TestExchangeOrder::matchesExchangeSort_data()
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<Keys>("keys");

    Keys ascending(300), descending(300), pairsDescending(300), equal(300, 4.0), blocks(300);
    for (std::size_t i = 0; i < 300; ++i) {
        ascending[i] = double(i);
        descending[i] = 300.0 - double(i);
        pairsDescending[i] = double(150 - i / 2);
        blocks[i] = i < 150 ? 5.0 : 1.0;
    }
    QTest::newRow("empty") << Keys{};
    QTest::newRow("one") << Keys{7};
    QTest::newRow("equal keys moved past") << Keys{5, 5, 1};
    QTest::newRow("sorted") << ascending;
    QTest::newRow("reversed") << descending;
    QTest::newRow("all equal") << equal;
    QTest::newRow("descending pairs") << pairsDescending;
    QTest::newRow("block of equals before smaller") << blocks;
    QTest::newRow("zero and negative zero are equal") << Keys{0.0, -0.0, -1, 0.0, -0.0, -1};
    QTest::newRow("infinities") << Keys{inf, 1, -inf, inf, -inf, 1};
    QTest::newRow("NaN keeps its place") << Keys{3, nan, 1, 3, nan, 1, 2};
    QTest::newRow("NaN first") << Keys{nan, 2, 2, 1};
}

void TestExchangeOrder::matchesExchangeSort()
{
    QFETCH(Keys, keys);
    QCOMPARE(ExchangeSortOrder(keys), exchangeSort(keys));
}

void TestExchangeOrder::matchesOnRandomLists_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("distinct");

    QTest::newRow("short, two values") << 12 << 2;
    QTest::newRow("short, four values") << 20 << 4;
    QTest::newRow("many equal keys") << 500 << 8;
    QTest::newRow("some equal keys") << 500 << 120;
    QTest::newRow("mostly distinct") << 500 << 100000;
}

void TestExchangeOrder::matchesOnRandomLists()
{
    QFETCH(int, count);
    QFETCH(int, distinct);
    std::mt19937 random(std::uint32_t(count * 7919 + distinct));
    for (int trial = 0; trial < 200; ++trial) {
        const Keys keys = randomKeys(random, std::size_t(count), distinct);
        const std::vector<std::size_t> expected = exchangeSort(keys);
        const std::vector<std::size_t> actual = ExchangeSortOrder(keys);
        if (actual != expected) {
            QString text;
            for (double key : keys)
                text += QString::number(key) + u' ';
            QFAIL(qPrintable(QStringLiteral("trial %1 differs for keys %2").arg(trial).arg(text)));
        }
    }
}

QTEST_APPLESS_MAIN(TestExchangeOrder)
#include "tst_exchangeorder.moc"
