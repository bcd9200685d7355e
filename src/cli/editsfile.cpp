#include "editsfile.h"

#include "tsvfield.h"

#include "dxf/dxferror.h"

#include <QList>
#include <QStringDecoder>

namespace cli {

std::vector<Edit> parseEdits(QByteArrayView bytes, const QString& name)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        throw cad::DxfError(name, 0, QStringLiteral("UTF-8 のテキストではありません。"));
    std::vector<Edit> edits;
    int lineNumber = 0;
    for (QStringView line : QStringView(text).split(u'\n')) {
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            throw cad::DxfError(name, lineNumber,
                                QStringLiteral("「ハンドル、タブ、新しい文字列」の形になっていません。"));
        if (line.indexOf(u'\t', tab + 1) >= 0)
            throw cad::DxfError(name, lineNumber,
                                QStringLiteral("タブが 2 つ以上あります。1 行は「ハンドル、タブ、新しい文字列」で、"
                                               "文字列の中のタブは \\t と書きます。"));
        for (QChar c : line) {
            if (c != u'\t' && c.category() == QChar::Other_Control)
                throw cad::DxfError(
                    name, lineNumber,
                    QStringLiteral("制御文字がそのまま書かれています。\\r や \\uXXXX の形で書いてください。"));
        }
        const std::optional<QString> handle = unescapeField(line.first(tab));
        const std::optional<QString> string = unescapeField(line.sliced(tab + 1));
        if (!handle || !string)
            throw cad::DxfError(
                name, lineNumber,
                QStringLiteral("バックスラッシュで始まる書き方は \\t、\\n、\\r、\\\\、\\uXXXX だけです。"));
        edits.push_back({lineNumber, *handle, *string});
    }
    return edits;
}

}  // namespace cli
