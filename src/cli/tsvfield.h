#pragma once
// Fields of pelko-texts' tab-separated lines. Every control character is escaped, so that
// a line never breaks, a tab never splits a field and a terminal shows what a drawing
// holds rather than obeying it: tab, line feed, carriage return and backslash are written
// \t, \n, \r and \\; other control characters (U+0085 among them), the line and paragraph
// separators U+2028 and U+2029, the bidirectional controls U+202A-U+202E and
// U+2066-U+2069, and halves of surrogate pairs standing alone, as \uXXXX.

#include <QString>

#include <optional>

namespace cli {

QString escapeField(QStringView text);
// nullopt when the field holds a backslash that starts none of the escapes.
std::optional<QString> unescapeField(QStringView field);

}  // namespace cli
