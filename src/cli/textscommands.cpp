#include "textscommands.h"

#include "tsvfield.h"

#include "dxf/dxfdocument.h"
#include "dxf/dxferror.h"

#include <QFile>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>

namespace cli {

namespace {

const QString kUsage = QStringLiteral(
    "使用法: pelko-texts list 図面.dxf\n"
    "        pelko-texts apply 図面.dxf 編集.tsv\n"
    "        pelko-texts resave 図面.dxf 出力.dxf");

QString number(double value)
{
    return value == 0 ? QStringLiteral("0") : QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QByteArray list(const cad::DxfDocument& document)
{
    QString text;
    for (cad::EntityId id : document.entities()) {
        if (document.type(id) != "TEXT")
            continue;
        const cad::TextProperties properties = document.text(id);
        const cad::Point3& point = properties.alignment.value_or(0) == 0 ? properties.insertion : properties.alignmentPoint;
        const QString alignment = properties.alignment ? QString::number(*properties.alignment) : QStringLiteral("?");
        text += QStringList{escapeField(document.key(id)), escapeField(properties.layer), alignment,
                            number(point[0]), number(point[1]), number(point[2]), escapeField(properties.string)}
                    .join(u'\t');
        text += u'\n';
    }
    return text.toUtf8();
}

// Handle and new string of every line of an edits file; throws DxfError.
std::vector<std::pair<QString, QString>> readEdits(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw cad::DxfError(path, 0, QStringLiteral("ファイルを開けません（%1）。").arg(file.errorString()));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(file.readAll());
    if (utf8.hasError())
        throw cad::DxfError(path, 0, QStringLiteral("UTF-8 のテキストではありません。"));
    std::vector<std::pair<QString, QString>> edits;
    QSet<QString> seen;
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringView line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const int lineNumber = int(i + 1);
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            throw cad::DxfError(path, lineNumber, QStringLiteral("「ハンドル、タブ、新しい文字列」の形になっていません。"));
        const std::optional<QString> handle = unescapeField(line.first(tab));
        const std::optional<QString> string = unescapeField(line.sliced(tab + 1));
        if (!handle || !string)
            throw cad::DxfError(path, lineNumber, QStringLiteral("バックスラッシュで始まる書き方は \\t、\\n、\\\\ だけです。"));
        if (seen.contains(handle->toUpper()))
            throw cad::DxfError(path, lineNumber, QStringLiteral("ハンドル %1 が 2 回書かれています。").arg(*handle));
        seen.insert(handle->toUpper());
        edits.emplace_back(*handle, *string);
    }
    return edits;
}

void apply(const QString& drawing, const QString& editsPath)
{
    const auto edits = readEdits(editsPath);
    cad::DxfDocument document = cad::DxfDocument::open(drawing);
    for (const auto& [handle, string] : edits) {
        const std::optional<cad::EntityId> id = document.find(handle);
        if (!id)
            throw cad::DxfError(drawing, 0, QStringLiteral("ハンドル %1 の図形はありません。").arg(handle));
        try {
            document.setTextString(*id, string);
        } catch (const cad::DxfError& error) {
            throw cad::DxfError(QStringLiteral("ハンドル %1: %2").arg(handle, error.message()));
        }
    }
    if (document.isModified())
        document.save(drawing);
}

}  // namespace

CommandResult runTexts(const QStringList& arguments)
{
    const QString command = arguments.value(0);
    const bool usageOk = (command == QLatin1String("list") && arguments.size() == 2) ||
                         ((command == QLatin1String("apply") || command == QLatin1String("resave")) && arguments.size() == 3);
    if (!usageOk)
        return {2, {}, kUsage};
    try {
        if (command == QLatin1String("list"))
            return {0, list(cad::DxfDocument::open(arguments[1])), {}};
        if (command == QLatin1String("apply"))
            apply(arguments[1], arguments[2]);
        else
            cad::DxfDocument::open(arguments[1]).save(arguments[2]);
        return {};
    } catch (const std::exception& error) {
        return {1, {}, QString::fromUtf8(error.what())};
    }
}

}  // namespace cli
