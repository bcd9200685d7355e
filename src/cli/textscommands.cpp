#include "textscommands.h"

#include "numberfield.h"
#include "tsvfield.h"

#include "dxf/drawinglock.h"
#include "dxf/dxferror.h"
#include "dxf/regularfile.h"

#include <QFile>
#include <QStringEncoder>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <map>
#include <new>

namespace cli {

namespace {

const QString kUsage = QStringLiteral("使用法: pelko-texts list 図面.dxf\n"
                                      "        pelko-texts apply 図面.dxf 編集.tsv\n"
                                      "        pelko-texts resave 図面.dxf 出力.dxf");

}  // namespace

QByteArray listTexts(const cad::DxfDocument& document)
{
    // Everything goes as UTF-8 straight into the one list, without strings of its own.
    QByteArray list;
    QStringEncoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const auto appendUtf8 = [&](QStringView text) {
        const qsizetype at = list.size();
        list.resize(at + utf8.requiredSpace(text.size()));
        list.truncate(utf8.appendToBuffer(list.data() + at, text) - list.constData());
    };
    for (cad::EntityId id : document.entities()) {
        if (!document.isText(id))
            continue;
        const cad::TextProperties properties = document.text(id);
        const Point& point = properties.alignment.value_or(0) == 0 ? properties.insertion : properties.alignmentPoint;
        appendUtf8(escapeField(document.key(id)));
        list += '\t';
        appendUtf8(escapeField(properties.layer));
        // The alignment and the three coordinates with their tabs, in one piece.
        char numbers[4 * (kNumberSize + 1) + 1];
        char* out = numbers;
        *out++ = '\t';
        out = properties.alignment ? std::to_chars(out, out + kNumberSize, *properties.alignment).ptr
                                   : std::fill_n(out, 1, '?');
        for (double coordinate : point) {
            *out++ = '\t';
            out = formatNumber(coordinate, out);
        }
        *out++ = '\t';
        list.append(numbers, out - numbers);
        appendUtf8(escapeField(properties.string));
        list += '\n';
    }
    return list;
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
            throw cad::DxfError(
                editsName, edit.line,
                QStringLiteral("ハンドル %1 の図形は図面にありません。").arg(cad::excerpt(edit.handle)));
        const auto [named, first] = lineOf.emplace(*id, edit.line);
        if (!first)
            throw cad::DxfError(editsName, edit.line,
                                QStringLiteral("ハンドル %1 の図形は %2 行目にも書かれています。")
                                    .arg(cad::excerpt(edit.handle))
                                    .arg(named->second));
        ids.push_back(*id);
    }
    for (size_t i = 0; i < edits.size(); ++i) {
        try {
            document.setTextString(ids[i], edits[i].string);
        } catch (const cad::DxfError& error) {
            throw cad::DxfError(editsName, edits[i].line,
                                QStringLiteral("ハンドル %1: %2").arg(cad::excerpt(edits[i].handle), error.message()));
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
    const bool usageOk = (command == QLatin1String("list") && arguments.size() == 2)
        || ((command == QLatin1String("apply") || command == QLatin1String("resave")) && arguments.size() == 3);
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
