#pragma once
// The interface font. The designs ask for Tahoma; where it is missing (Linux),
// a Japanese sans font stands in so that kana and kanji are drawn, its full-width
// forms twice as wide as the half-width ones.

#include <QFont>

// Registers the stand-ins for Tahoma; safe to call more than once.
void InstallFontSubstitutes();

// Tahoma (or its stand-in) with a character height in pixels.
QFont TahomaFont(int pixelSize, bool bold = false);
