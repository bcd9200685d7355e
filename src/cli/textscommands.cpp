#include "textscommands.h"

#include "tsvfield.h"

#include "dxf/drawinglock.h"
#include "dxf/dxferror.h"
#include "dxf/regularfile.h"

#include <QFile>
#include <QLocale>

#include <chrono>
#include <map>
#include <new>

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

}  // namespace

QByteArray listTexts(const cad::DxfDocument& document)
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

void applyEdits(cad::DxfDocument& document, const std::vector<Edit>& edits, const QString& editsName)
{
    // Every handle is found before anything changes; one text named twice, under any
    // spelling of its handle, is refused.
    std::vector<cad::EntityId> ids;
    std::map<cad::EntityId, int> lineOf;
    for (const Edit& edit : edits) {
        const std::optional<cad::EntityId> id = document.find(edit.handle);
        if (!id)
            throw cad::DxfError(editsName, edit.line, QStringLiteral("ハンドル %1 の図形は図面にありません。").arg(cad::excerpt(edit.handle)));
        const auto [named, first] = lineOf.emplace(*id, edit.line);
        if (!first)
            throw cad::DxfError(editsName, edit.line, QStringLiteral("ハンドル %1 の図形は %2 行目にも書かれています。")
                                                         .arg(cad::excerpt(edit.handle)).arg(named->second));
        ids.push_back(*id);
    }
    for (size_t i = 0; i < edits.size(); ++i) {
        try {
            document.setTextString(ids[i], edits[i].string);
        } catch (const cad::DxfError& error) {
            throw cad::DxfError(editsName, edits[i].line, QStringLiteral("ハンドル %1: %2").arg(cad::excerpt(edits[i].handle), error.message()));
        }
    }
}

namespace {

// How long a command waits for another Pelko process to finish with the drawing.
constexpr std::chrono::seconds kLockWait{30};

void apply(const QString& drawing, const QString& editsPath)
{
    QFile file;
    cad::openRegularFile(file, editsPath);
    const std::vector<Edit> edits = parseEdits(file.readAll(), editsPath);
    // Held from the read to the save: a second apply reads what the first has saved.
    const cad::DrawingLock lock(drawing, kLockWait);
    cad::DxfDocument document = cad::DxfDocument::open(drawing);
    applyEdits(document, edits, editsPath);
    if (document.isModified())
        document.save(drawing);
}

void resave(const QString& drawing, const QString& output)
{
    const cad::DrawingLock lock(output, kLockWait);
    cad::DxfDocument::open(drawing).save(output);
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
            return {0, listTexts(cad::DxfDocument::open(arguments[1])), {}};
        if (command == QLatin1String("apply"))
            apply(arguments[1], arguments[2]);
        else
            resave(arguments[1], arguments[2]);
        return {};
    } catch (const std::bad_alloc&) {
        return {1, {}, cad::outOfMemory()};
    } catch (const std::exception& error) {
        return {1, {}, QString::fromUtf8(error.what())};
    }
}

}  // namespace cli
