#pragma once
// Whole-string full-width and half-width mapping as the Windows platform does it
// for Japanese text, rebuilt from the Unicode width decompositions.

#include <QString>

// Half-width forms become full width: ASCII, the space (to U+3000), half-width
// katakana and punctuation, hangul, and the yen, cent, pound, not, macron,
// broken bar and won signs. A half-width kana followed by a sound mark becomes
// the single voiced or semi-voiced kana; a lone half-width sound mark becomes
// the spacing mark U+309B / U+309C.
void ToFullWidth(QString& text);

// The reverse of ToFullWidth. A voiced or semi-voiced kana becomes its
// half-width base followed by the half-width sound mark, so the text can grow;
// the typographic quotes U+2018, U+2019, U+201C, U+201D become ' and ".
void ToHalfWidth(QString& text);
