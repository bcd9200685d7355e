// Fetches, writes back and aligns 10,000 texts of the in-memory drawing through
// the real main window (offscreen) and prints the time of each step. The fetch
// includes SortTexts, which is also timed on its own, as is the in-memory drawing's
// share of the pick.
#include "app/Rore23_PelkoUnit.h"
#include "app/platformwindows.h"
#include "benchwindows.h"
#include "fakedrawing.h"
#include "texts/PelkoUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

namespace {

constexpr int textCount = 10000;

// Texts in one column, 10 apart, in a fixed random pick order.
std::vector<std::u16string> addColumn(FakeDrawing& drawing, int count)
{
    std::vector<std::u16string> handles;
    for (int i = 0; i < count; ++i) {
        const std::u16string text = u"配管φ100 No." + QString::number(i).toStdU16String();
        handles.push_back(drawing.addText(text, {0, -10.0 * i, 0}));
    }
    std::shuffle(handles.begin(), handles.end(), std::mt19937(23));
    return handles;
}

QStringList changed(const QStringList& lines)
{
    QStringList result;
    result.reserve(lines.size());
    for (const QString& line : lines)
        result.append(line + QStringLiteral("改"));
    return result;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    PrintedMessages messages;
    MessageService::setCurrent(&messages);
    QTemporaryDir dir;
    TPelkoMainForm form(dir.filePath("bench.ini"));
    QtPlatformWindows windows;
    form.platformWindows = &windows;
    form.show();

    FakeDrawing* current = nullptr;  // the drawing whose writes are counted
    auto drawingWrites = [&]() -> size_t {
        if (!current)
            return 0;
        const size_t n = current->writes().size();
        current->clearWrites();
        return n;
    };
    auto measure = [&](const char* name, const std::function<void()>& operation) {
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        operation();
        QApplication::processEvents();  // the repaint that follows belongs to the operation
        std::printf("%-44s %8.3f s  (%zu drawing writes)\n", name, timer.nsecsElapsed() / 1e9, drawingWrites());
        std::fflush(stdout);
    };

    {
        FakeDrawing drawing;
        const auto picked = addColumn(drawing, textCount);
        measure("in-memory drawing alone: pick 10,000", [&] {
            drawing.scriptPick(picked);
            const auto set = host::GetTempSelectionSet(*drawing.connector().Connect()->ActiveDocument());
            set->SelectOnScreen({0}, {u"TEXT"});
            set->Delete();
        });
    }

    FakeDrawing drawing;
    form.hostConnector = &drawing.connector();
    current = &drawing;
    const auto picked = addColumn(drawing, textCount);
    drawing.scriptPick(picked);
    measure("fetch 10,000 texts (SortTexts included)", [&] { form.SpeedButton1Click(); });

    QList<Pelko> pickOrder;
    for (const auto& handle : picked) {
        const FakeText t = drawing.text(handle);
        pickOrder.append({QString::fromStdU16String(handle), QString::fromStdU16String(t.text), t.insertion, 0,
                          QStringLiteral("0")});
    }
    measure("SortTexts alone, 10,000 records", [&] { SortTexts(3, pickOrder); });

    const QStringList fetched = form.Memo1->lines();
    form.Memo1->setLines(changed(fetched));
    measure("write back, 10,000 lines changed", [&] { form.SpeedButton2Click(); });
    measure("write back, nothing changed", [&] { form.SpeedButton2Click(); });

    form.Edit2->setText(QStringLiteral("-5.00"));
    measure("align 10,000 texts", [&] { form.SpeedButton6Click(); });

    form.Memo1->setLines(fetched + changed(fetched));
    measure("write back, 10,000 extra lines (new texts)", [&] { form.SpeedButton2Click(); });
    std::printf("texts in the drawing: %zu\n", drawing.textHandles().size());

    MessageService::setCurrent(nullptr);
    return 0;
}
