// What holds the memory after the fetch of every text of a drawing, through the real
// windows (offscreen) with the embedded drawing host: the heap in use after the drawing
// window's open and after the fetch, then what each holder gives back as it lets go, in
// turn: the record list, the editor's lines, the drawing window's records of what it
// draws, the DXF document.
// Usage: bench_memory DRAWING.dxf WORKFOLDER
#include "app/Rore23_PelkoUnit.h"
#include "benchwindows.h"
#include "texts/PelkoUnit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include <malloc.h>

#include <cstdio>

namespace {

// Bytes the program has taken from the allocator and not given back.
double heapMb()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / 1e6;
}

long rssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString path = copyOfDrawing(QStringLiteral("memory.dxf"));
    if (path.isEmpty())
        return 2;
    PrintedMessages messages;
    MessageService::setCurrent(&messages);
    const QDir work = QFileInfo(path).dir();
    const double fileMb = double(QFileInfo(path).size()) / 1e6;

    PelkoProgram program(work.filePath(QStringLiteral("memory.ini")));
    TPelkoMainForm& form = program.mainForm;
    cad::DrawingView& view = program.drawingView;
    showProgram(program);
    const double start = heapMb();
    const long startRss = rssKb();

    view.openDrawing(path);
    settle();
    const double opened = heapMb();

    cad::DrawingCanvas& canvas = *view.canvas();
    pickEverythingWhenAsked(canvas);
    form.SpeedButton1Click();
    QTest::qWait(300);  // the main window's tick runs, as it does for the user
    const double fetched = heapMb();
    const long rss = rssKb();
    const qsizetype texts = textList.size();

    textList = {};
    const double noRecords = heapMb();
    form.Memo1->setText(QString());
    settle();
    const double noLines = heapMb();
    canvas.setDocument(nullptr);
    settle();
    const double noCanvas = heapMb();
    program.drawingHost.close();
    settle();
    const double noDocument = heapMb();

    const auto row = [&](const char* holder, double mb) {
        std::printf("  %-44s %7.1f MB  %6.0f bytes a text\n", holder, mb, mb * 1e6 / double(texts));
    };
    std::printf("memory of %lld texts (file %.1f MB), heap in use:\n", static_cast<long long>(texts), fileMb);
    row("drawing window's open (document + records)", opened - start);
    row("fetch (record list + editor + the rest)", fetched - opened);
    std::printf("  given back, in turn:\n");
    row("record list (textList)", fetched - noRecords);
    row("editor's document", noRecords - noLines);
    row("drawing window's records of what it draws", noLines - noCanvas);
    row("DXF document", noCanvas - noDocument);
    row("held still (pick, selection sets, caches)", noDocument - start);
    std::printf(
        "  process RSS: %.1f MB before the open (heap %.1f MB), %.1f MB after the fetch (heap %.1f MB), %.2f x the "
        "file\n",
        startRss * 1024 / 1e6, start, rss * 1024 / 1e6, fetched, rss * 1024 / 1e6 / fileMb);
    return 0;
}
