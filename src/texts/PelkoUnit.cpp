#include "PelkoUnit.h"

#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

QList<Pelko> textList;

void SortTexts(int32_t mode, QList<Pelko>& list)
{
    const qsizetype n = list.size();
    if (n < 2)
        return;

    std::vector<double> xs(n), ys(n);
    for (qsizetype i = 0; i < n; ++i) {
        const Point& point = *std::as_const(list)[i].insPt;
        xs[i] = point[0];
        ys[i] = point[1];
    }

    if (mode >= 3) {
        const auto [minX, maxX] = std::minmax_element(xs.begin(), xs.end());
        const auto [minY, maxY] = std::minmax_element(ys.begin(), ys.end());
        mode = (*maxY - *minY) >= (*maxX - *minX) ? 1 : 0;
    }
    if (mode != 0 && mode != 1)
        return;

    // Exchange sort on the keys alone, moving record numbers along; the records
    // are put in their new order once at the end. The exchange order fixes where
    // records with equal keys end up.
    std::vector<double>& keys = mode == 0 ? xs : ys;
    std::vector<qsizetype> order(n);
    std::iota(order.begin(), order.end(), 0);
    for (qsizetype i = 0; i < n - 1; ++i) {
        for (qsizetype j = i + 1; j < n; ++j) {
            const bool exchange = mode == 0 ? keys[i] > keys[j] : keys[i] < keys[j];
            if (exchange) {
                std::swap(keys[i], keys[j]);
                std::swap(order[i], order[j]);
            }
        }
    }
    QList<Pelko> sorted;
    sorted.reserve(n);
    for (qsizetype from : order)
        sorted.append(std::move(list[from]));
    list = std::move(sorted);
}

QStringView TrimControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

bool IsBlankLine(QStringView line)
{
    return TrimControls(line).isEmpty();
}

int32_t LastDataLineCount(int32_t count, const std::function<QString(int32_t)>& lineAt)
{
    for (int32_t i = count - 1; i >= 0; --i) {
        if (!IsBlankLine(lineAt(i)))
            return i + 1;
    }
    return 0;
}
