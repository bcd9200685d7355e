// Undo and redo of a write back over every text of a drawing (one made by
// bench/dxf/make_texts.py), with the time and the process's memory after each step.
// Usage: bench_undo MODE DRAWING.dxf
//   dxf     the DXF layer alone: open + save, the reference; then the same string edits
//           made directly on the document (no undo kept) and saved
//   host    the embedded host without a window: the write back's calls as one command,
//           undo, redo, a second write back over the same texts, undo of both, save
//   window  the program's two windows (offscreen): "更新" over every line, then 元に戻す
//           and やり直し in the drawing window, each with the redraw that follows
#include "app/Rore23_PelkoUnit.h"
#include "app/pelkoprogram.h"
#include "benchwindows.h"
#include "dxf/dxfdocument.h"
#include "texts/PelkoUnit.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

// "VmRSS" or "VmHWM" of this process, in MB.
double memoryMb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

void measure(const char* name, const std::function<void()>& step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%-46s %9.4f s   RSS %7.1f MB\n", name, seconds, memoryMb("VmRSS:"));
    std::fflush(stdout);
}

QString changed(const QString& string, int round)
{
    return string + (round == 1 ? QStringLiteral(" 改") : QStringLiteral(" 再"));
}

// What the write back does to each record whose line changed: resolve, compare, set.
void writeBack(cad::DrawingHostConnector& connector, const std::vector<std::u16string>& handles,
               const QStringList& strings, int round)
{
    const auto document = connector.Connect()->ActiveDocument();
    for (size_t i = 0; i < handles.size(); ++i) {
        const auto text = document->HandleToObject(handles[i])->AsText();
        const std::u16string line = changed(strings[qsizetype(i)], round).toStdU16String();
        if (text->TextString() != line)
            text->SetTextString(line);
    }
    document->Regen(0);
}

int runDxf(const QString& path, const QString& out)
{
    measure("DXF layer: open + save (reference)", [&] { cad::DxfDocument::open(path).save(out); });
    std::optional<cad::DxfDocument> opened;
    measure("DXF layer: open", [&] { opened.emplace(cad::DxfDocument::open(path)); });
    cad::DxfDocument& document = *opened;
    measure("DXF layer: every string changed, no undo", [&] {
        for (cad::EntityId id : document.entities()) {
            if (document.type(id) == "TEXT")
                document.setTextString(id, changed(document.text(id).string, 1));
        }
    });
    measure("DXF layer: save", [&] { document.save(out); });
    return 0;
}

int runHost(const QString& path, const QString& out)
{
    cad::DrawingHostConnector connector;
    measure("host: open", [&] { connector.open(path); });
    std::vector<std::u16string> handles;
    QStringList strings;
    const cad::DxfDocument& document = *connector.document();
    for (cad::EntityId id : document.entities()) {
        if (document.type(id) == "TEXT") {
            handles.push_back(document.key(id).toStdU16String());
            strings.append(document.text(id).string);
        }
    }
    std::printf("texts: %zu\n", handles.size());
    measure("host: write back, every line changed", [&] { writeBack(connector, handles, strings, 1); });
    measure("host: undo", [&] { connector.undo(); });
    measure("host: redo", [&] { connector.redo(); });
    measure("host: second write back over the same texts", [&] { writeBack(connector, handles, strings, 2); });
    measure("host: undo both", [&] {
        connector.undo();
        connector.undo();
    });
    measure("host: save after undoing both", [&] { connector.document()->save(out); });
    QFile original(path), saved(out);
    original.open(QIODevice::ReadOnly);
    saved.open(QIODevice::ReadOnly);
    std::printf("saved after undoing both is the file as opened: %s\n",
                original.readAll() == saved.readAll() ? "yes" : "NO");
    return 0;
}

int runWindow(const QString& path, const QString& ini)
{
    PrintedMessages messages;
    MessageService::setCurrent(&messages);
    PelkoProgram program(ini);
    measure("window: open", [&] {
        program.show(path);
        QApplication::processEvents();
    });
    const cad::DxfDocument& document = *program.drawingHost.document();
    QStringList lines;
    for (cad::EntityId id : document.entities()) {
        if (document.type(id) != "TEXT")
            continue;
        const cad::TextProperties text = document.text(id);
        const int32_t alignment = text.alignment.value_or(0);
        const Point& at = alignment == 0 ? text.insertion : text.alignmentPoint;
        textList.append(Pelko{document.key(id), text.string, at, alignment, text.layer});
        lines.append(changed(text.string, 1));
    }
    program.mainForm.Memo1->setLines(lines);
    std::printf("texts: %lld\n", static_cast<long long>(textList.size()));
    measure("window: 更新, every line changed", [&] {
        program.mainForm.SpeedButton2Click();
        QApplication::processEvents();
    });
    measure("window: 元に戻す (with the redraw)", [&] {
        program.drawingView.undoAction()->trigger();
        QApplication::processEvents();
    });
    measure("window: やり直し (with the redraw)", [&] {
        program.drawingView.redoAction()->trigger();
        QApplication::processEvents();
    });
    textList.clear();
    MessageService::setCurrent(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: bench_undo dxf|host|window DRAWING.dxf\n");
        return 2;
    }
    QTemporaryDir folder;
    const QString mode = arguments[1];
    const QString path = arguments[2];
    int status = 2;
    try {
        if (mode == QLatin1String("dxf"))
            status = runDxf(path, folder.filePath(QStringLiteral("out.dxf")));
        else if (mode == QLatin1String("host"))
            status = runHost(path, folder.filePath(QStringLiteral("out.dxf")));
        else if (mode == QLatin1String("window"))
            status = runWindow(path, folder.filePath(QStringLiteral("pelko.ini")));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::printf("peak RSS %.1f MB\n", memoryMb("VmHWM:"));
    return status;
}
