#include "integertext.h"

#include "common/hexdigits.h"

IntegerTextError::IntegerTextError(const QString& text)
    : std::runtime_error(QStringLiteral("'%1' は整数ではありません").arg(text).toStdString())
{
}

std::optional<int32_t> TryParseInteger(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    const QStringView rest = text.mid(i);
    qsizetype prefix = 0;
    if (rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X'))
        prefix = 1;
    else if (rest.startsWith(u"0x") || rest.startsWith(u"0X"))
        prefix = 2;

    if (prefix > 0) {
        const QStringView digits = rest.mid(prefix);
        if (digits.isEmpty())
            return std::nullopt;
        uint32_t value = 0;
        int significant = 0;
        for (QChar c : digits) {
            const int d = hexDigitValue(c.unicode());
            if (d < 0)
                return std::nullopt;
            if (significant > 0 || d != 0)
                ++significant;
            if (significant > 8)
                return std::nullopt;
            value = (value << 4) | uint32_t(d);
        }
        if (negative)
            value = 0u - value;
        return static_cast<int32_t>(value);
    }

    if (rest.isEmpty())
        return std::nullopt;
    // Magnitude limit: 2147483647, or 2147483648 with a minus sign.
    const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    uint64_t value = 0;
    for (QChar c : rest) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > limit)
            return std::nullopt;
    }
    const uint32_t bits = negative ? uint32_t(0u - uint32_t(value)) : uint32_t(value);
    return static_cast<int32_t>(bits);
}

int32_t ParseInteger(const QString& text)
{
    if (const auto value = TryParseInteger(text))
        return *value;
    throw IntegerTextError(text);
}

int32_t ParseIntegerOrZero(QStringView text)
{
    return TryParseInteger(text).value_or(0);
}
