#include "tsvfield.h"

namespace cli {

QString escapeField(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\t')
            result += QLatin1String("\\t");
        else if (c == u'\n')
            result += QLatin1String("\\n");
        else if (c == u'\\')
            result += QLatin1String("\\\\");
        else
            result += c;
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
        case 't': result += u'\t'; break;
        case 'n': result += u'\n'; break;
        case '\\': result += u'\\'; break;
        default: return std::nullopt;
        }
    }
    return result;
}

}  // namespace cli
