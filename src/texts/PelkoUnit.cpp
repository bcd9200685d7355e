#include "PelkoUnit.h"

#include "exchangeorder.h"

#include <algorithm>
#include <functional>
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

    // The exchange order, computed without comparing every pair; mode 1 exchanges on a
    // smaller Y, which is a greater negated Y.
    if (mode == 1)
        std::transform(ys.begin(), ys.end(), ys.begin(), std::negate<>());
    const std::vector<std::size_t> order = ExchangeSortOrder(mode == 0 ? xs : ys);

    // Records move cycle by cycle, so that a large list is not held twice.
    std::vector<bool> placed(order.size());
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (placed[start] || order[start] == start)
            continue;
        Pelko carried = std::move(list[qsizetype(start)]);
        std::size_t at = start;
        for (; order[at] != start; at = order[at]) {
            list[qsizetype(at)] = std::move(list[qsizetype(order[at])]);
            placed[at] = true;
        }
        list[qsizetype(at)] = std::move(carried);
        placed[at] = true;
    }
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
