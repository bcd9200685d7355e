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

// Whether a UTF-16 unit is written otherwise than as itself, unless it is the first half
// of a surrogate pair. The control characters are Unicode's category Cc, which is U+0000
// to U+001F and U+007F to U+009F for good.
bool isEscaped(char16_t c)
{
    return c < 0x20 || c == u'\\' || (c >= 0x7F && c <= 0x9F) || QChar::isSurrogate(c) || isLineBreakingOrReordering(c);
}

}  // namespace

QString escapeField(QStringView text)
{
    QString result;
    result.reserve(text.size());
    qsizetype kept = 0;  // text[kept, i) goes out as it is
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!isEscaped(c))
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        result += text.sliced(kept, i - kept);
        kept = i + 1;
        if (c == u'\t')
            result += QLatin1String("\\t");
        else if (c == u'\n')
            result += QLatin1String("\\n");
        else if (c == u'\r')
            result += QLatin1String("\\r");
        else if (c == u'\\')
            result += QLatin1String("\\\\");
        else
            result += QLatin1String("\\u") + QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    }
    result += text.sliced(kept);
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
