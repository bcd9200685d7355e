#pragma once
// The line rules of number addition: add an amount to the number in a line and
// write it back with at least as many digits as it had. Each rule gives the new
// line, or nothing when it leaves the line unchanged.

#include "radixtext.h"

#include <QString>

#include <cstdint>
#include <optional>

struct AdditionSettings {
    Radix radix = Radix::Decimal;
    int32_t amount = 0;
    bool fromEnd = true;     // decimal: the last digit run rather than the first
    int32_t digitCount = 2;  // hexadecimal and octal: the last digitCount characters, 1 to 8
};

// Decimal: the digit run SplitNumber finds (a run beyond 2147483647 reads as 0) plus
// amount, padded to the run's length, between prefix and suffix; the line is trimmed.
// Unchanged when the line has no ASCII digit.
std::optional<QString> AddDecimal(const QString& line, int32_t amount, bool fromEnd);

// Hexadecimal or octal: the last digitCount characters (the whole line when it is
// shorter) read in the radix plus amount, written with at least digitCount digits; a
// carry lengthens the line. Unchanged when that tail is empty or not valid in the radix.
std::optional<QString> AddInRadix(const QString& line, int32_t amount, Radix radix, int32_t digitCount);

// The rule of the settings' radix. Blank lines come out unchanged under every radix.
std::optional<QString> AddToLine(const QString& line, const AdditionSettings& settings);
