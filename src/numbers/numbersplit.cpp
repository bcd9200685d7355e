#include "numbersplit.h"

#include "texts/PelkoUnit.h"

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

}  // namespace

NumberSplit SplitNumber(QStringView line, bool fromEnd)
{
    const QStringView text = TrimControls(line);
    const qsizetype n = text.size();
    qsizetype begin = 0;
    qsizetype end = 0;
    if (fromEnd) {
        end = n;
        while (end > 0 && !isDigit(text[end - 1]))
            --end;
        begin = end;
        while (begin > 0 && isDigit(text[begin - 1]))
            --begin;
    } else {
        while (begin < n && !isDigit(text[begin]))
            ++begin;
        end = begin;
        while (end < n && isDigit(text[end]))
            ++end;
    }
    return {text.first(begin).toString(), text.sliced(begin, end - begin).toString(), text.sliced(end).toString()};
}
