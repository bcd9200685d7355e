// The whole user path through the real windows (offscreen) with the embedded drawing
// host: open, pick everything, fetch, "すべて全角に", write back with every line changed,
// align, redraw, save. Beside it, in the same run, the DXF layer's own open + save of the
// same file, which every step is reported against.
// Usage: bench_roundtrip DRAWING.dxf WORKFOLDER
// Prints one line per step: "step <name> <seconds>", then "reference", "texts" and
// "peak_rss_after_fetch_kb" lines that run.sh turns into a table.
#include "app/Rore23_PelkoUnit.h"
#include "benchwindows.h"
#include "dxf/dxfdocument.h"
#include "texts/PelkoUnit.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace {

double seconds(const std::function<void()>& step)
{
    QElapsedTimer timer;
    timer.start();
    step();
    settle();
    return timer.nsecsElapsed() / 1e9;
}

void report(const char* name, double time)
{
    std::printf("step %s %.4f\n", name, time);
    std::fflush(stdout);
}

long peakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The DXF layer alone: open the file and save it elsewhere; the better of two runs.
double dxfOpenSave(const QString& path, const QString& out)
{
    double best = 1e9;
    for (int run = 0; run < 2; ++run) {
        best = std::min(best, seconds([&] {
                            cad::DxfDocument document = cad::DxfDocument::open(path);
                            document.save(out);
                        }));
    }
    QFile::remove(out);
    QFile::remove(out + QStringLiteral(".bak"));
    return best;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QString path = copyOfDrawing(QStringLiteral("drawing.dxf"));
    if (path.isEmpty())
        return 2;
    PrintedMessages messages;
    MessageService::setCurrent(&messages);
    const QDir work = QFileInfo(path).dir();

    const double reference = dxfOpenSave(path, work.filePath(QStringLiteral("reference.dxf")));

    PelkoProgram program(work.filePath(QStringLiteral("bench.ini")));
    TPelkoMainForm& form = program.mainForm;
    cad::DrawingView& view = program.drawingView;
    showProgram(program);

    report("open", seconds([&] { view.openDrawing(path); }));

    // "取得": a window dragged to the right over the whole canvas, then Enter. The pick
    // is timed from the press to the end of the pick; the fetch is the rest of the command.
    cad::DrawingCanvas& canvas = *view.canvas();
    double pick = 0;
    pickEverythingWhenAsked(canvas, &pick);
    const double pickAndFetch = seconds([&] { form.SpeedButton1Click(); });
    QTest::qWait(300);  // the main window's tick runs, as it does for the user
    const long rssAfterFetch = peakRssKb();
    report("pick", pick);
    report("fetch", pickAndFetch - pick);

    report("full_width", seconds([&] { form.N1Click(); }));
    report("write_back", seconds([&] { form.SpeedButton2Click(); }));
    form.Edit1->setText(QStringLiteral("0.00"));
    form.Edit2->setText(QStringLiteral("-3.00"));
    report("align", seconds([&] { form.SpeedButton6Click(); }));
    // The whole drawing in view, every text on screen.
    report("redraw", seconds([&] {
               canvas.refreshAll();
               canvas.zoomToExtents();
               canvas.repaint();
           }));
    report("repaint", seconds([&] { canvas.repaint(); }));
    report("save", seconds([&] { view.saveDrawing(); }));

    std::printf("reference %.4f\n", reference);
    std::printf("texts %lld\n", static_cast<long long>(textList.size()));
    std::printf("peak_rss_after_fetch_kb %ld\n", rssAfterFetch);
    std::printf("peak_rss_kb %ld\n", peakRssKb());
    return 0;
}
