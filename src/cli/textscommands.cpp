#include "textscommands.h"

#include "tsvfield.h"

#include "cad/dxfdocument.h"
#include "cad/dxferror.h"

#include <QFile>
#include <QLocale>
#include <QSet>
#include <QStringDecoder>

namespace cli {

namespace {

const QString kUsage = QStringLiteral(
    "usage: pelko-texts list DRAWING.dxf\n"
    "       pelko-texts apply DRAWING.dxf EDITS.tsv\n"
    "       pelko-texts resave DRAWING.dxf OUT.dxf");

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
        throw cad::DxfError(path, 0, QStringLiteral("cannot be opened: %1").arg(file.errorString()));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(file.readAll());
    if (utf8.hasError())
        throw cad::DxfError(path, 0, QStringLiteral("is not UTF-8 text"));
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
            throw cad::DxfError(path, lineNumber, QStringLiteral("expected a handle, a tab and the new string"));
        const std::optional<QString> handle = unescapeField(line.first(tab));
        const std::optional<QString> string = unescapeField(line.sliced(tab + 1));
        if (!handle || !string)
            throw cad::DxfError(path, lineNumber, QStringLiteral("a backslash must start \\t, \\n or \\\\"));
        if (seen.contains(handle->toUpper()))
            throw cad::DxfError(path, lineNumber, QStringLiteral("handle %1 is listed twice").arg(*handle));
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
            throw cad::DxfError(drawing, 0, QStringLiteral("no entity has the handle %1").arg(handle));
        try {
            document.setTextString(*id, string);
        } catch (const cad::DxfError& error) {
            throw cad::DxfError(QStringLiteral("handle %1: %2").arg(handle, error.message()));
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
