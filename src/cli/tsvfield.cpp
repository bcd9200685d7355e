#include "tsvfield.h"

namespace cli {

namespace {

// The UTF-16 unit written in the four hex digits `text` starts with.
std::optional<char16_t> hexUnit(QStringView text)
{
    if (text.size() < 4)
        return std::nullopt;
    char16_t unit = 0;
    for (QChar c : text.first(4)) {
        const char16_t u = c.unicode();
        const int digit = u >= '0' && u <= '9' ? u - '0'
            : u >= 'a' && u <= 'f'             ? u - 'a' + 10
            : u >= 'A' && u <= 'F'             ? u - 'A' + 10
                                               : -1;
        if (digit < 0)
            return std::nullopt;
        unit = char16_t(unit * 16 + digit);
    }
    return unit;
}

// Besides the control characters: the line and paragraph separators (tools split lines on
// them) and the bidirectional embeddings, overrides and isolates (a terminal reorders the
// line around them).
bool isLineBreakingOrReordering(char16_t c)
{
    return c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

QString escapeField(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\t') {
            result += QLatin1String("\\t");
        } else if (c == u'\n') {
            result += QLatin1String("\\n");
        } else if (c == u'\r') {
            result += QLatin1String("\\r");
        } else if (c == u'\\') {
            result += QLatin1String("\\\\");
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result += c;
            result += text[++i];
        } else if (c.category() == QChar::Other_Control || c.isSurrogate() || isLineBreakingOrReordering(c.unicode())) {
            result += QLatin1String("\\u")
                + QStringLiteral("%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
        } else {
            result += c;
        }
    }
    return result;
}

std::optional<QString> unescapeField(QStringView field)
{
    QString result;
    result.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != u'\\') {
            result += field[i];
            continue;
        }
        if (++i == field.size())
            return std::nullopt;
        switch (field[i].unicode()) {
        case 't':
            result += u'\t';
            break;
        case 'n':
            result += u'\n';
            break;
        case 'r':
            result += u'\r';
            break;
        case '\\':
            result += u'\\';
            break;
        case 'u': {
            const std::optional<char16_t> unit = hexUnit(field.sliced(i + 1));
            if (!unit)
                return std::nullopt;
            result += QChar(*unit);
            i += 4;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return result;
}

}  // namespace cli
