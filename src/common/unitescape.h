#pragma once
// Writing a text so that its control characters show: the one loop behind the messages'
// excerpts and pelko-texts' fields.

#include <QString>

// Unicode's control characters (category Cc): U+0000 to U+001F and U+007F to U+009F, for good.
constexpr bool isControlUnit(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Appends `text` to `out`, each unit written as `escapeLetter(c)` says: 0 as itself, 'u'
// as \uXXXX (upper-case digits), any other letter as a backslash and that letter. A
// surrogate pair goes out whole; a surrogate standing alone is no character and is always
// written \uXXXX. Runs of units written as themselves are copied in one piece.
template <typename EscapeLetter> void appendEscaped(QString& out, QStringView text, EscapeLetter escapeLetter)
{
    qsizetype kept = 0;  // text[kept, i) goes out as it is
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        const char letter = QChar::isSurrogate(c) ? 'u' : escapeLetter(c);
        if (!letter)
            continue;
        out += text.sliced(kept, i - kept);
        kept = i + 1;
        out += u'\\';
        out += QLatin1Char(letter);
        if (letter == 'u') {
            static constexpr char digits[] = "0123456789ABCDEF";
            for (int shift = 12; shift >= 0; shift -= 4)
                out += QLatin1Char(digits[(c >> shift) & 0xF]);
        }
    }
    out += text.sliced(kept);
}
