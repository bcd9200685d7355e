#pragma once
// Hexadecimal digits as drawings (\U+XXXX), edits files (\uXXXX) and the integer fields
// ($FF, 0xFF) write them: one reading for all of them.

#include <QStringView>

#include <cstdint>
#include <optional>

// The value of a hex digit (0-9, a-f, A-F); -1 for any other character.
constexpr int hexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The value of the `count` (at most 8) hex digits `text` starts with; nothing when `text`
// is shorter or one of them is no hex digit.
inline std::optional<uint32_t> hexNumber(QStringView text, qsizetype count)
{
    if (text.size() < count)
        return std::nullopt;
    uint32_t value = 0;
    for (const QChar c : text.first(count)) {
        const int digit = hexDigitValue(c.unicode());
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | uint32_t(digit);
    }
    return value;
}
