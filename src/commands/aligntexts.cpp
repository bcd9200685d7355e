// "整列": places the texts of the record list on a regular grid of step (dX, dY)
// from the first one, record i with line i.
#include "commands/commandwindow.h"
#include "commands/hostcommands.h"
#include "commands/hosttexts.h"
#include "commands/spacingtext.h"
#include "commands/textlistrun.h"
#include "forms/messageservice.h"
#include "texts/PelkoUnit.h"

#include <cmath>
#include <exception>

namespace {

struct Grid {
    double x0;
    double y0;
    double dX;
    double dY;

    // Moves x and y of `point` to grid point i; z stays.
    void place(Point& point, int32_t i) const
    {
        point[0] = x0 + i * dX;
        point[1] = y0 + i * dY;
    }
};

// What one align run has to remember beyond the list.
struct AlignRun {
    CommandWindow& window;
    TextListRun& run;
    host::AcadApplication& application;
    host::AcadDocument& document;
    std::shared_ptr<host::AcadText> model;  ///< what new texts are copied from
    bool modelLocked = false;               ///< copies of it would land on a locked layer
    bool updateFailed = false;              ///< the view is to be regenerated instead
    bool regenerated = false;

    // Looks the template up when there is none yet; false when none is found.
    bool findModel()
    {
        if (!model)
            setModel(FindTemplateText(application));
        return model != nullptr;
    }
    void setModel(std::shared_ptr<host::AcadText> text)
    {
        model = std::move(text);
        modelLocked = model && OnLockedLayer(document, *model);
    }
    void update(host::AcadText& text)
    {
        if (!UpdateText(text))
            updateFailed = true;
    }

    // A new text for `line`, copied from the template, at the record's point.
    void writeCopy(Pelko& record, const QString& line)
    {
        if (modelLocked) {
            record.sHnd.clear();
            run.lineNotWritten(TextListRun::LockedLayer);
            return;
        }
        const auto copy = CopyText(*model, [&](host::AcadText& copy) {
            record.sHnd = QString::fromStdU16String(copy.Handle());
            record.txtAli = copy.Alignment();
            record.lay = QString::fromStdU16String(copy.Layer());
            record.text = QString::fromStdU16String(StringOfLine(line));
            copy.SetTextString(StringOfLine(line));
            PlaceText(copy, record.insPt.value());
        });
        update(*copy);
    }
};

// The main pass and the data lines beyond the records; false when stopped.
bool PlaceOnGrid(AlignRun& a, double dX, double dY)
{
    const int32_t n = int32_t(textList.size());
    const Point& origin = textList[0].insPt.value();
    const Grid grid{origin[0], origin[1], dX, dY};

    for (int32_t i = 0; i < n; ++i) {
        a.run.showProgress(i);
        Pelko& record = textList[i];
        if (!record.sHnd.isEmpty()) {
            if (i < a.window.LastDataLineCount()) {  // texts past the data lines go afterwards
                grid.place(record.insPt.value(), i);
                try {
                    const auto text = a.document.HandleToObject(record.sHnd.toStdU16String())->AsText();
                    // By the alignment the text has now: it may have changed since the fetch.
                    record.txtAli = PlaceText(*text, *record.insPt);
                    const QString line = a.window.line(i);
                    if (!IsBlankLine(line)) {
                        if (!ShowsLine(*text, line))
                            text->SetTextString(StringOfLine(line));
                        a.setModel(text);
                        a.update(*text);
                    } else {
                        text->Delete();
                        record.sHnd.clear();
                    }
                } catch (const std::exception&) {
                    // This text stays where it was; its record already holds the grid point.
                }
            }
        } else if (a.findModel()) {
            const QString line = a.window.line(i);
            if (!IsBlankLine(line) && !a.modelLocked) {
                // The copy's own place, by its alignment, is where the grid point goes.
                record.insPt = PlacementOf(*a.model, a.model->Alignment());
                grid.place(*record.insPt, i);
                a.writeCopy(record, line);
            } else {
                grid.place(record.insPt.value(), i);
                if (!IsBlankLine(line))
                    a.run.lineNotWritten(TextListRun::LockedLayer);
            }
        }
        if (!a.run.goOn())
            return false;
    }

    const int32_t dataLines = a.window.LastDataLineCount();
    if (dataLines <= n)
        return true;
    if (!a.findModel()) {
        a.run.linesNotWritten(n, TextListRun::NoText);
        return true;
    }
    for (int32_t i = n; i < dataLines; ++i) {
        const QString line = a.window.line(i);
        Pelko record;
        record.insPt = Point{0.0, 0.0, 0.0};
        grid.place(*record.insPt, i);
        if (!IsBlankLine(line))
            a.writeCopy(record, line);
        textList.append(record);
        if (!a.run.goOn())
            return false;
    }
    return true;
}

// Texts of records past the data lines are deleted; the records stay, without texts.
void DeleteSurplusTexts(AlignRun& a)
{
    const int32_t count = int32_t(textList.size());
    const int32_t dataLines = a.window.LastDataLineCount();
    if (dataLines >= count)
        return;
    for (int32_t i = dataLines; i < count; ++i) {
        Pelko& record = textList[i];
        if (record.sHnd.isEmpty())
            continue;
        try {
            const auto text = a.document.HandleToObject(record.sHnd.toStdU16String())->AsText();
            record.sHnd.clear();
            text->Delete();
        } catch (const std::exception&) {
            // Already gone from the drawing, or it stays there without a record.
        }
    }
    a.document.Regen(0);
    a.regenerated = true;
}

void AlignTexts(AlignRun& a)
{
    if (textList.size() < 2)
        return;
    const double dX = ParseSpacing(a.window.dXText());
    const double dY = ParseSpacing(a.window.dYText());
    // Steps below these are taken for no step at all: x and y differ on purpose.
    const bool onGrid = std::abs(dX) >= 0.1 || std::abs(dY) >= 0.01;
    if (onGrid && !PlaceOnGrid(a, dX, dY)) {
        // Stopped: the texts of the records not reached stay, surplus ones too.
        a.document.Regen(0);
        a.regenerated = true;
        return;
    }
    DeleteSurplusTexts(a);
}

}  // namespace

void HostCommands::align(host::HostConnector& connector, host::PlatformWindows& windows)
{
    const auto drawing = DrawingToWriteInto(connector, fetched_);
    if (!drawing)
        return;
    const auto& [application, document] = *drawing;
    windows.ForceForeground(application->HWND());
    TextListRun run(window_);
    AlignRun align{window_, run, *application, *document, {}};
    try {
        AlignTexts(align);
    } catch (const std::exception&) {
        if (!window_.stopRequested())  // not when the user stopped a wait for the program
            MessageService::current().ShowMessage(QStringLiteral("エラーのため、更新処理を中止しました．"));
    }
    run.reportLinesNotWritten();
    // Texts whose Update the program refused are shown by one regeneration.
    if (align.updateFailed && !align.regenerated)
        document->Regen(0);
}
