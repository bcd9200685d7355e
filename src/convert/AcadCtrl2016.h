#pragma once
// Whole-string full-width and half-width mapping as the Windows platform does it
// for Japanese text, rebuilt from the Unicode width decompositions.

#include <QString>

// Half-width forms become full width: ASCII but the reverse solidus (the yen
// sign of Japanese text), the space (to U+3000), the white parentheses, half-width
// katakana and punctuation, hangul, the cent, pound, not, macron, broken bar, yen
// and won signs, and the half-width box line, arrows, square and circle. A katakana
// followed by a half-width or spacing sound mark becomes the single voiced or
// semi-voiced kana where one exists; any other half-width sound mark becomes the
// combining mark U+3099 / U+309A.
void ToFullWidth(QString& text);

// The reverse of ToFullWidth. A voiced or semi-voiced kana becomes its
// half-width base followed by the half-width sound mark, so the text can grow;
// the typographic quotes U+2018, U+2019, U+201C, U+201D become ' and ".
void ToHalfWidth(QString& text);
