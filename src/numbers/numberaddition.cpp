#include "numberaddition.h"

#include "integertext.h"
#include "numbersplit.h"

namespace {

int32_t wrappingSum(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

}  // namespace

std::optional<QString> AddDecimal(const QString& line, int32_t amount, bool fromEnd)
{
    const NumberSplit split = SplitNumber(line, fromEnd);
    if (split.digits.isEmpty())
        return std::nullopt;
    const int32_t sum = wrappingSum(ParseIntegerOrZero(split.digits), amount);
    return split.prefix + DecimalText(sum, int32_t(split.digits.size())) + split.suffix;
}

std::optional<QString> AddInRadix(const QString& line, int32_t amount, Radix radix, int32_t digitCount)
{
    const QString tail = line.right(digitCount);
    const bool valid = radix == Radix::Octal ? IsOctalText(tail) : IsHexText(tail);
    // The empty line passes the digit test but holds no number.
    if (tail.isEmpty() || !valid)
        return std::nullopt;
    const int32_t sum = wrappingSum(ReadNumber(tail, radix), amount);
    return line.first(line.size() - tail.size()) + NumberText(sum, radix, digitCount);
}

std::optional<QString> AddToLine(const QString& line, const AdditionSettings& settings)
{
    if (settings.radix == Radix::Decimal)
        return AddDecimal(line, settings.amount, settings.fromEnd);
    return AddInRadix(line, settings.amount, settings.radix, settings.digitCount);
}
