#pragma once
// The integer-text rule: optional leading spaces, an optional sign, then decimal
// digits or a hexadecimal prefix ("$", "x", "X", "0x", "0X") with hex digits,
// and nothing after. Decimal values must fit 32 bits; hexadecimal values are a
// 32-bit pattern of at most 8 significant digits, negated by a "-" sign.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <stdexcept>

// Raised by ParseInteger; what() is the UTF-8 message "'%s' は整数ではありません".
class IntegerTextError : public std::runtime_error {
public:
    explicit IntegerTextError(const QString& text);
};

std::optional<int32_t> TryParseInteger(QStringView text);
int32_t ParseInteger(const QString& text);  // throws IntegerTextError
int32_t ParseIntegerOrZero(QStringView text);
