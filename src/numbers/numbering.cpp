#include "numbering.h"

#include "integertext.h"

namespace {

// start + step * k, wrapping.
int32_t nthNumber(int32_t start, int32_t step, int32_t k)
{
    return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(step) * static_cast<uint32_t>(k));
}

QString numberedLine(const NumberingFields& fields, int32_t value)
{
    return fields.prefix + NumberText(value, fields.radix, int32_t(fields.startText.size())) + fields.suffix;
}

}  // namespace

QString UpperAscii(QString text)
{
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return text;
}

QString FixedPreview(const NumberingFields& fields)
{
    return QStringLiteral("[ ") + UpperAscii(fields.prefix + fields.suffix) + QStringLiteral(" ] x ")
        + QString::number(ParseIntegerOrZero(fields.countText));
}

QString RangePreview(const NumberingFields& fields, int32_t start)
{
    const int32_t count = ParseInteger(fields.countText);
    const int32_t step = ParseIntegerOrZero(fields.stepText);
    const int32_t last = nthNumber(start, step, static_cast<int32_t>(static_cast<uint32_t>(count) - 1u));
    return UpperAscii(QStringLiteral("[ ") + fields.prefix + fields.startText + fields.suffix
                      + QStringLiteral(" ] ～ [ ") + numberedLine(fields, last) + QStringLiteral(" ]"));
}

QStringList NumberedLines(const NumberingFields& fields)
{
    QStringList lines;
    if (fields.startText.isEmpty()) {
        const int32_t count = ParseInteger(fields.countText);
        const QString line = UpperAscii(fields.prefix + fields.suffix);
        for (int32_t k = 0; k < count; ++k)
            lines.append(line);
        return lines;
    }
    const int32_t start = ReadNumber(fields.startText, fields.radix);
    const int32_t step = ParseIntegerOrZero(fields.stepText);
    const int32_t count = ParseInteger(fields.countText);
    for (int32_t k = 0; k < count; ++k)
        lines.append(UpperAscii(numberedLine(fields, nthNumber(start, step, k))));
    return lines;
}
