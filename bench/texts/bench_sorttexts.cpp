// SortTexts on 10,000 and 100,000 records of several shapes (random positions with many
// equal keys, sorted, reversed, all equal), each beside std::stable_sort of the same
// records by the same key in the same run: the reference for an n log n sort here.
#include "texts/PelkoUnit.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace {

double seconds(const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return timer.nsecsElapsed() / 1e9;
}

// Records spread along X (mode 3 sorts them by X) with the x of each from `xOf`.
QList<Pelko> records(int count, const std::function<double(int)>& xOf)
{
    QList<Pelko> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append({QString::number(i, 16), QString(), Point{xOf(i), 0.0, 0.0}, 0, QStringLiteral("0")});
    return list;
}

}  // namespace

int main()
{
    std::printf("%-28s %9s %12s %14s %8s\n", "records", "count", "SortTexts s", "stable_sort s", "ratio");
    for (const int count : {10000, 100000}) {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> fewKeys(0, count / 20);  // about 20 records per key
        const std::vector<std::pair<const char*, std::function<double(int)>>> shapes{
            {"random, many equal keys", [&](int) { return double(fewKeys(random)); }},
            {"sorted", [](int i) { return double(i); }},
            {"reversed", [count](int i) { return double(count - i); }},
            {"all equal", [](int) { return 1.0; }},
        };
        for (const auto& [name, xOf] : shapes) {
            const QList<Pelko> original = records(count, xOf);
            QList<Pelko> sorted = original;
            const double ours = seconds([&] { SortTexts(3, sorted); });
            QList<Pelko> reference = original;
            const double stable = seconds([&] {
                std::stable_sort(reference.begin(), reference.end(),
                                 [](const Pelko& a, const Pelko& b) { return a.insPt->at(0) < b.insPt->at(0); });
            });
            std::printf("%-28s %9d %12.4f %14.4f %8.1f\n", name, count, ours, stable, ours / stable);
        }
    }
    return 0;
}
