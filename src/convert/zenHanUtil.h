#pragma once
// Full-width/half-width conversion by fixed pair tables, and the replace
// operation those conversions (and find-and-replace) are built on.

#include <QString>
#include <QStringView>

#include <functional>
#include <span>

// One pair of a table. The full-width side is one UTF-16 unit; the half-width
// side is one unit, or two for a half-width kana with its sound mark.
struct ZenHanPair {
    QStringView full;
    QStringView half;
};

enum class ZenHanTable { Katakana, Digits, Numeric, Alphabet, Symbols };
enum class WidthDirection { ToFull, ToHalf };

// The pairs of a table, in the order they are applied.
std::span<const ZenHanPair> ZenHanPairs(ZenHanTable table);

// A table and the direction it is applied in.
struct TableConversion {
    ZenHanTable table;
    WidthDirection direction;
};

// The ten category conversions of the "その他のすべてを変換" submenu.
inline constexpr TableConversion KatakanaToFull{ZenHanTable::Katakana, WidthDirection::ToFull};
inline constexpr TableConversion KatakanaToHalf{ZenHanTable::Katakana, WidthDirection::ToHalf};
inline constexpr TableConversion DigitsToFull{ZenHanTable::Digits, WidthDirection::ToFull};
inline constexpr TableConversion DigitsToHalf{ZenHanTable::Digits, WidthDirection::ToHalf};
inline constexpr TableConversion NumericToFull{ZenHanTable::Numeric, WidthDirection::ToFull};
inline constexpr TableConversion NumericToHalf{ZenHanTable::Numeric, WidthDirection::ToHalf};
inline constexpr TableConversion AlphabetToFull{ZenHanTable::Alphabet, WidthDirection::ToFull};
inline constexpr TableConversion AlphabetToHalf{ZenHanTable::Alphabet, WidthDirection::ToHalf};
inline constexpr TableConversion SymbolsToFull{ZenHanTable::Symbols, WidthDirection::ToFull};
inline constexpr TableConversion SymbolsToHalf{ZenHanTable::Symbols, WidthDirection::ToHalf};

// Rewrites `text` as replacing pair after pair in table order would: to full width every
// half-width side becomes its full-width side, to half width the reverse. Each pair works
// on the result of the pairs before it, so the two-unit kana of the katakana table are
// joined before their base kana are converted alone. The text is converted in one pass;
// `afterPair`, when set, then runs once for every pair of the table (the window pumps its
// messages there, as often as a pair-by-pair conversion would).
void ConvertByTable(QString& text, TableConversion conversion, const std::function<void()>& afterPair = {});

// Every non-overlapping occurrence of `search`, found left to right, replaced by
// `replacement`; inserted text is never searched again. An empty `search` or
// `text` gives `text` unchanged. With `ignoreCase` the text and the search
// string are compared after a unit-for-unit upper-case mapping, and the text
// outside the occurrences keeps its case.
QString ReplaceAll(const QString& text, QStringView search, QStringView replacement, bool ignoreCase);

// "すべての半角 ( ) を全角に ": U+0028 and U+0029 become U+FF08 and U+FF09; nothing else changes.
void ParenthesesToFull(QString& line);
