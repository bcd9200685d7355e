#include "tsvfield.h"

#include "common/hexdigits.h"
#include "common/unitescape.h"

namespace cli {

namespace {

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
    appendEscaped(result, text, [](char16_t c) {
        switch (c) {
        case u'\t':
            return 't';
        case u'\n':
            return 'n';
        case u'\r':
            return 'r';
        case u'\\':
            return '\\';
        default:
            return isControlUnit(c) || isLineBreakingOrReordering(c) ? 'u' : '\0';
        }
    });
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
            const std::optional<uint32_t> unit = hexNumber(field.sliced(i + 1), 4);
            if (!unit)
                return std::nullopt;
            result += QChar(char16_t(*unit));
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
