#include "PelkoUnit.h"

#include <algorithm>
#include <utility>

QList<Pelko> textList;

void SortTexts(int32_t mode, QList<Pelko>& list)
{
    const qsizetype n = list.size();
    if (n < 2)
        return;

    auto x = [&](qsizetype i) { return (*list[i].insPt)[0]; };
    auto y = [&](qsizetype i) { return (*list[i].insPt)[1]; };

    if (mode >= 3) {
        double minX = x(0), maxX = x(0), minY = y(0), maxY = y(0);
        for (qsizetype i = 1; i < n; ++i) {
            minX = std::min(minX, x(i));
            maxX = std::max(maxX, x(i));
            minY = std::min(minY, y(i));
            maxY = std::max(maxY, y(i));
        }
        mode = (maxY - minY) >= (maxX - minX) ? 1 : 0;
    }
    if (mode != 0 && mode != 1)
        return;

    // Exchange sort: record i is re-read after every exchange.
    for (qsizetype i = 0; i < n - 1; ++i) {
        for (qsizetype j = i + 1; j < n; ++j) {
            const bool swap = mode == 0 ? x(i) > x(j) : y(i) < y(j);
            if (swap)
                std::swap(list[i], list[j]);
        }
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
