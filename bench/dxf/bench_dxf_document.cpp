// Opens a drawing, sets 1,000 of its text strings and saves it, timing each step.
// Usage: bench_dxf_document IN.dxf OUT.dxf

#include "dxf/dxfdocument.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: bench_dxf_document IN.dxf OUT.dxf\n");
        return 2;
    }
    try {
        QElapsedTimer timer;
        timer.start();
        cad::DxfDocument document = cad::DxfDocument::open(arguments[1]);
        const qint64 opened = timer.nsecsElapsed();

        std::vector<cad::EntityId> texts;
        for (cad::EntityId id : document.entities()) {
            if (document.type(id) == "TEXT")
                texts.push_back(id);
        }
        const size_t step = std::max<size_t>(1, texts.size() / 1000);
        int edited = 0;
        for (size_t i = 0; i < texts.size() && edited < 1000; i += step, ++edited)
            document.setTextString(texts[i], QStringLiteral("変更 %1").arg(i));
        const qint64 changed = timer.nsecsElapsed();

        document.save(arguments[2]);
        const qint64 saved = timer.nsecsElapsed();
        std::printf("texts %zu, edited %d: open %.3f s, edit %.3f s, save %.3f s, total %.3f s\n", texts.size(), edited,
                    opened / 1e9, (changed - opened) / 1e9, (saved - changed) / 1e9, saved / 1e9);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
