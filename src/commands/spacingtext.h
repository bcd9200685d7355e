#pragma once
// dX and dY as the spacing fields hold them: "%.2f" with the decimal separator
// of the locale (the system's, unless a test sets another default).

#include <QString>

QString FormatSpacing(double value);

// The number a spacing field holds; 0 when its text is no finite number.
double ParseSpacing(const QString& text);
