#include "radixtext.h"

#include "integertext.h"

namespace {

bool allIn(QStringView text, QStringView set)
{
    for (QChar c : text) {
        if (!set.contains(c))
            return false;
    }
    return true;
}

}  // namespace

int32_t IntPower(int32_t base, int32_t exponent)
{
    uint32_t result = 1;
    for (int32_t i = 0; i < exponent; ++i)
        result *= static_cast<uint32_t>(base);
    return static_cast<int32_t>(result);
}

int32_t OctalToInt(const QString& text)
{
    const int32_t length = int32_t(text.size());
    uint32_t sum = 0;
    for (int32_t i = 0; i < length; ++i) {
        const uint32_t digit = static_cast<uint32_t>(ParseInteger(text.mid(i, 1)));
        sum += digit * static_cast<uint32_t>(IntPower(8, length - 1 - i));
    }
    return static_cast<int32_t>(sum);
}

QString IntToOctal(int32_t value, int32_t width)
{
    // Zero has no digits of its own, only padding.
    const QString digits = value == 0 ? QString() : QString::number(static_cast<uint32_t>(value), 8);
    return digits.rightJustified(width, u'0');
}

bool IsOctalText(QStringView text)
{
    return allIn(text, u"01234567");
}

bool IsHexText(QStringView text)
{
    return allIn(text, u"0123456789ABCDEFabcdef");
}

QString IntToHex(int32_t value, int32_t width)
{
    return QString::number(static_cast<uint32_t>(value), 16).toUpper().rightJustified(width, u'0');
}

QString DecimalText(int32_t value, int32_t width)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    const uint32_t magnitude = value < 0 ? 0u - bits : bits;
    const QString digits = QString::number(magnitude).rightJustified(width, u'0');
    return value < 0 ? u'-' + digits : digits;
}

QString NumberText(int32_t value, Radix radix, int32_t width)
{
    switch (radix) {
    case Radix::Hexadecimal:
        return IntToHex(value, width);
    case Radix::Octal:
        return IntToOctal(value, width);
    case Radix::Decimal:
        break;
    }
    return DecimalText(value, width);
}

int32_t ReadNumber(const QString& text, Radix radix)
{
    switch (radix) {
    case Radix::Hexadecimal:
        return ParseInteger(u'$' + text);
    case Radix::Octal:
        return OctalToInt(text);
    case Radix::Decimal:
        break;
    }
    return ParseInteger(text);
}
