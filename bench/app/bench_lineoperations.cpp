// Runs line operations over 100,000 editor lines of 40 mixed Japanese and ASCII
// characters through the real main window (offscreen) and prints the time of each.
#include "app/Rore23_PelkoUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

QStringList sampleLines(int count)
{
    const QString pieces[] = {QStringLiteral("第１工区"), QStringLiteral("A-01"), QStringLiteral("ｶﾞｲﾄﾞ"),
                              QStringLiteral("（仮設）"), QStringLiteral("No.12"), QStringLiteral("ﾎﾟﾝﾌﾟ室"),
                              QStringLiteral("abc DEF"), QStringLiteral("配管φ100")};
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString line;
        for (int k = 0; line.size() < 36; ++k)
            line += pieces[(i + k) % 8];
        line = line.left(36) + QString::number(1000 + i % 9000);
        lines.append(line);
    }
    return lines;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TPelkoMainForm form(dir.filePath("bench.ini"));
    form.show();
    const QStringList lines = sampleLines(100000);

    auto measure = [&](const char* name, const std::function<void()>& operation) {
        form.Memo1->setLines(lines);
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        operation();
        QApplication::processEvents();  // the repaint that follows belongs to the operation
        std::printf("%-28s %8.3f s\n", name, timer.nsecsElapsed() / 1e9);
        std::fflush(stdout);
    };

    const LineTransform upper = [](QString& line) {
        line = line.toUpper();
        return true;
    };
    measure("run, working copy", [&] { form.BatchRun(RunLines::WorkingCopy, upper); });
    measure("run, in place", [&] { form.BatchRun(RunLines::InPlace, upper); });
    measure("run, selection (all)", [&] {
        form.SpeedButton3Click();
        form.BatchRun(RunLines::Selection, upper);
    });
    measure("undo of a run", [&] {
        form.BatchRun(RunLines::WorkingCopy, upper);
        form.SpeedButton4Click();
    });
    return 0;
}
