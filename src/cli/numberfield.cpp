#include "numberfield.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace cli {

char* formatNumber(double value, char* out)
{
    if (value == 0) {
        *out++ = '0';
        return out;
    }
    if (!std::isfinite(value))
        return std::to_chars(out, out + kNumberSize, value).ptr;  // inf, nan
    char scientific[kNumberSize];
    const char* const end =
        std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific).ptr;
    char digits[20];
    int count = 0;
    const char* at = scientific + (value < 0);
    for (; *at != 'e'; ++at) {
        if (*at != '.')
            digits[count++] = *at;
    }
    int exponent = 0;
    std::from_chars(at + 1 + (at[1] == '+'), end, exponent);
    const int exponentDigits = std::abs(exponent) >= 100 ? 3 : 2;
    const int scientificSize = count + (count > 1) + 2 + exponentDigits;
    const int plainSize = exponent >= 0 ? std::max(count + (count > exponent + 1), exponent + 1) : 1 - exponent + count;
    if (plainSize > scientificSize)
        return std::copy(static_cast<const char*>(scientific), end, out);
    if (value < 0)
        *out++ = '-';
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -exponent - 1, '0');
        return std::copy(digits, digits + count, out);
    }
    for (int i = 0; i < count || i <= exponent; ++i) {
        if (i == exponent + 1)
            *out++ = '.';
        *out++ = i < count ? digits[i] : '0';
    }
    return out;
}

}  // namespace cli
