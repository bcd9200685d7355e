#pragma once
// Writing a text so that its control characters show: the one loop behind the messages'
// excerpts and pelko-texts' fields.

#include <QString>

#include <optional>

// The \uXXXX escape of one UTF-16 unit (upper-case digits).
inline QString unicodeEscape(QChar c)
{
    return QLatin1String("\\u") + QStringLiteral("%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
}

// Appends `text` to `out` with each unit `escapeOf` gives an escape for replaced by it
// (escapeOf(c) returns std::optional<QString>). A surrogate pair is kept whole; a surrogate
// standing alone is written \uXXXX whatever `escapeOf` says, as it is no character.
template <typename EscapeOf> void appendEscaped(QString& out, QStringView text, EscapeOf escapeOf)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else if (c.isSurrogate()) {
            out += unicodeEscape(c);
        } else if (const std::optional<QString> escape = escapeOf(c)) {
            out += *escape;
        } else {
            out += c;
        }
    }
}
