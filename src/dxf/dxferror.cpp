/*
 * Builds the Japanese message texts of the DXF layer: where reading or editing failed, why the
 * system refused a file, and input made fit to show. The error constructor passes the file name
 * through the uncut excerpt, so control characters in a name are escaped too.
 */
#include "dxferror.h"

#include "common/unitescape.h"

#include <cerrno>

namespace cad {

namespace {

// An empty `file` or a `line` of 0 or less drops its prefix. The UTF-8 made here is what message()
// decodes from what().
std::string compose(const QString& file, int line, const QString& message)
{
    QString text;
    if (!file.isEmpty())
        text += excerpt(file, -1) + QStringLiteral(": ");
    if (line > 0)
        text += QStringLiteral("%1 行目: ").arg(line);
    return (text + message).toStdString();
}

}  // namespace

DxfError::DxfError(const QString& file, int line, const QString& message)
    : std::runtime_error(compose(file, line, message))
{
}

DxfError::DxfError(const QString& message) : std::runtime_error(message.toStdString())
{
}

QString fileFailure(const QString& outcome, int error, const QString& reason, bool unchanged)
{
    QString cause;
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        cause = QStringLiteral("ディスクに空きがない");  // bytes or, as often, file entries (inodes)
        break;
    case EFBIG:
        cause = QStringLiteral("ファイルが大きすぎる");
        break;
    case EACCES:
    case EPERM:
        cause = QStringLiteral("権限がない");
        break;
    case EROFS:
        // Ends in の where the other causes do not, because ため is appended to it below and follows
        // a noun only that way.
        cause = QStringLiteral("読み取り専用の場所の");
        break;
    case ENOENT:
    case ENOTDIR:
        cause = QStringLiteral("ファイルかフォルダーがない");
        break;
    case ENOMEM:
        cause = QStringLiteral("メモリが足りない");
        break;
    case EIO:
        cause = QStringLiteral("装置の読み書きに失敗した");
        break;
    default:
        break;
    }
    QString text = (cause.isEmpty() ? QString() : cause + QStringLiteral("ため")) + outcome + u'。';
    if (unchanged)
        text += QStringLiteral("ファイルは元のままです。");
    // errno is the more telling: Qt says "Unknown error" of a failed flush.
    const QString system = error ? qt_error_string(error) : reason;
    if (!system.isEmpty())
        text += QStringLiteral("（%1）").arg(system);
    return text;
}

QString outOfMemory()
{
    return QStringLiteral("メモリが足りないため中止しました。ファイルは元のままです。");
}

QString excerpt(QStringView text, qsizetype limit)
{
    const bool cut = limit >= 0 && text.size() > limit;
    if (cut)
        text = text.first(limit);
    QString result;
    result.reserve(text.size() + 1);
    appendEscaped(result, text, [](char16_t c) { return isControlUnit(c) ? 'u' : '\0'; });
    if (cut)
        result += u'…';
    return result;
}

QString excerpt(QByteArrayView bytes, qsizetype limit)
{
    // A UTF-8 character takes up to four bytes: that many are enough for `limit` of them.
    const bool long_ = limit >= 0 && bytes.size() > 4 * limit + 4;
    // Four bytes beyond the need leave at least one character over `limit`, so the call below
    // still sees a text that is too long and marks the cut. With a limit of 40, 164 bytes of
    // four-byte characters give 41 of them.
    return excerpt(QString::fromUtf8(long_ ? bytes.first(4 * limit + 4) : bytes), limit);
}

}  // namespace cad
