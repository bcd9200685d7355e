#pragma once
// Number texts in the three radixes the line commands offer, and the radix
// helpers they are built from. Arithmetic wraps in 32 bits: it is done on
// uint32_t and only the result is read back as int32_t.

#include <QString>
#include <QStringView>

#include <cstdint>

enum class Radix { Decimal, Hexadecimal, Octal };

// base to the power exponent by repeated multiplication, wrapping; 1 for exponent <= 0.
int32_t IntPower(int32_t base, int32_t exponent);

// Each character is read by ParseInteger and weighed by its power of 8, so "8" and
// "9" count 8 and 9 ("19" gives 17); any other character raises IntegerTextError
// naming that one character. The empty text gives 0.
int32_t OctalToInt(const QString& text);

// Octal digits of the value's 32-bit pattern (-1 gives 37777777777), left-padded
// with "0" to width; 0 gives width zeros.
QString IntToOctal(int32_t value, int32_t width);

// Every character in "01234567" (resp. "0123456789ABCDEFabcdef"); true for the empty text.
bool IsOctalText(QStringView text);
bool IsHexText(QStringView text);

// Upper-case hexadecimal digits of the value's 32-bit pattern, left-padded with "0" to width.
QString IntToHex(int32_t value, int32_t width);

// Decimal digits left-padded with "0" to width; a negative value is "-" followed by
// its magnitude padded the same way (-5 with width 3 gives -005).
QString DecimalText(int32_t value, int32_t width);

// The value written in the radix with at least width digits.
QString NumberText(int32_t value, Radix radix, int32_t width);

// A number text typed in the radix: decimal by the integer-text rule, hexadecimal as
// "$" followed by the text, octal by OctalToInt. Raises IntegerTextError.
int32_t ReadNumber(const QString& text, Radix radix);
