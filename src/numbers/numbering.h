#pragma once
// Blocks of sequentially numbered lines: prefix, number, suffix, with the numbers
// counting from a start text by a step, as wide as the start text.

#include "radixtext.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// The texts as typed into the numbering dialog.
struct NumberingFields {
    Radix radix = Radix::Decimal;
    QString prefix;
    QString startText;  // empty: no number, count copies of prefix + suffix
    QString suffix;
    QString stepText;  // an invalid step counts 0
    QString countText;
};

// ASCII "a"-"z" to upper case; every other character stays.
QString UpperAscii(QString text);

// The preview without a start number: "[ PREFIXSUFFIX ] x count", the count read
// by ParseIntegerOrZero; never fails.
QString FixedPreview(const NumberingFields& fields);

// The preview of the first and last line: "[ first ] ～ [ last ]", upper-cased, for
// the start value already read from the start text. Raises IntegerTextError on an
// invalid count text.
QString RangePreview(const NumberingFields& fields, int32_t start);

// The lines to generate, upper-cased. Every text is read before the first line is
// made, so an invalid start or count text raises IntegerTextError and gives nothing.
QStringList NumberedLines(const NumberingFields& fields);
