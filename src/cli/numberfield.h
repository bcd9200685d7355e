#pragma once
// A coordinate of a list row: the shortest decimal that reads back as the value, as
// QString::number(value, 'g', QLocale::FloatingPointShortest) writes it (plain or with an
// exponent, whichever is shorter; 0 for both zeros), without the locale's machinery: a
// list holds hundreds of thousands of them.

namespace cli {

inline constexpr int kNumberSize = 32;  ///< room for any finite double

// Writes the number at `out` (kNumberSize bytes of room); returns the end.
char* formatNumber(double value, char* out);

}  // namespace cli
