#pragma once
// Splits a line around a run of ASCII digits, the number that the decimal
// addition changes.

#include <QString>
#include <QStringView>

struct NumberSplit {
    QString prefix;
    QString digits;  // empty when the line holds no ASCII digit
    QString suffix;
};

// The line is first trimmed of characters U+0000 to U+0020 at both ends (U+3000
// stays). digits is the first maximal run of "0"-"9", or the last one with fromEnd;
// a line without digits is all prefix, or all suffix with fromEnd.
// prefix + digits + suffix is always the trimmed line.
NumberSplit SplitNumber(QStringView line, bool fromEnd);
