// "整列": places the texts of the record list on a regular grid of step (dX, dY)
// from the first one, record i with line i.
#include "app/Rore23_PelkoUnit.h"
#include "forms/messageservice.h"
#include "host/automation.h"
#include "host/hosttexts.h"
#include "host/spacingtext.h"
#include "host/textlistrun.h"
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

void TakeCopy(Pelko& record, const host::AcadText& copy)
{
    record.sHnd = QString::fromStdU16String(copy.Handle());
    record.txtAli = copy.Alignment();
    record.lay = QString::fromStdU16String(copy.Layer());
}

void WriteCopy(host::AcadText& copy, Pelko& record, const QString& line)
{
    record.text = QString::fromStdU16String(StringOfLine(line));
    copy.SetTextString(StringOfLine(line));
    PlaceText(copy, copy.Alignment(), record.insPt.value());
    copy.Update();
}

// The main pass and the data lines beyond the records; false when stopped.
bool PlaceOnGrid(TPelkoMainForm& form, TextListRun& run, host::AcadApplication& application,
                 host::AcadDocument& document, double dX, double dY)
{
    const int32_t n = int32_t(textList.size());
    const Point& origin = textList[0].insPt.value();
    const Grid grid{origin[0], origin[1], dX, dY};
    std::shared_ptr<host::AcadText> model;  // what new texts are copied from

    for (int32_t i = 0; i < n; ++i) {
        run.showProgress(i);
        Pelko& record = textList[i];
        if (!record.sHnd.isEmpty()) {
            if (i < form.LastDataLineCount()) {  // texts past the data lines go afterwards
                grid.place(record.insPt.value(), i);
                try {
                    const auto text = document.HandleToObject(record.sHnd.toStdU16String())->AsText();
                    PlaceText(*text, record.txtAli, *record.insPt);
                    const QString line = form.Memo1->line(i);
                    if (!IsBlankLine(line)) {
                        if (!ShowsLine(*text, line))
                            text->SetTextString(StringOfLine(line));
                        model = text;
                        text->Update();
                    } else {
                        text->Delete();
                        record.sHnd.clear();
                    }
                } catch (const std::exception&) {
                    // This text stays where it was; its record already holds the grid point.
                }
            }
        } else {
            if (!model)
                model = FindTemplateText(application);
            if (model) {
                const QString line = form.Memo1->line(i);
                if (!IsBlankLine(line)) {
                    const auto copy = model->Copy()->AsText();
                    TakeCopy(record, *copy);
                    record.insPt = PlacementOf(*copy, record.txtAli);
                    grid.place(*record.insPt, i);
                    WriteCopy(*copy, record, line);
                } else {
                    grid.place(record.insPt.value(), i);
                }
            }
        }
        if (!run.goOn())
            return false;
    }

    const int32_t dataLines = form.LastDataLineCount();
    if (dataLines <= n)
        return true;
    if (!model)
        model = FindTemplateText(application);
    if (!model)
        return true;
    for (int32_t i = n; i < dataLines; ++i) {
        const QString line = form.Memo1->line(i);
        Pelko record;
        record.insPt = Point{0.0, 0.0, 0.0};
        grid.place(*record.insPt, i);
        if (!IsBlankLine(line)) {
            const auto copy = model->Copy()->AsText();
            TakeCopy(record, *copy);
            textList.append(record);
            WriteCopy(*copy, textList.last(), line);
        } else {
            textList.append(record);
        }
        if (!run.goOn())
            return false;
    }
    return true;
}

// Texts of records past the data lines are deleted; the records stay, without texts.
void DeleteSurplusTexts(TPelkoMainForm& form, host::AcadDocument& document)
{
    const int32_t count = int32_t(textList.size());
    const int32_t dataLines = form.LastDataLineCount();
    if (dataLines >= count)
        return;
    for (int32_t i = dataLines; i < count; ++i) {
        Pelko& record = textList[i];
        if (record.sHnd.isEmpty())
            continue;
        try {
            const auto text = document.HandleToObject(record.sHnd.toStdU16String())->AsText();
            record.sHnd.clear();
            text->Delete();
        } catch (const std::exception&) {
            // Already gone from the drawing, or it stays there without a record.
        }
    }
    document.Regen(0);
}

void AlignTexts(TPelkoMainForm& form, TextListRun& run, host::AcadApplication& application,
                host::AcadDocument& document)
{
    if (textList.size() < 2)
        return;
    const double dX = ParseSpacing(form.Edit1->text());
    const double dY = ParseSpacing(form.Edit2->text());
    // Steps below these are taken for no step at all: x and y differ on purpose.
    const bool onGrid = std::abs(dX) >= 0.1 || std::abs(dY) >= 0.01;
    if (onGrid && !PlaceOnGrid(form, run, application, document, dX, dY)) {
        // Stopped: the texts of the records not reached stay, surplus ones too.
        document.Regen(0);
        return;
    }
    DeleteSurplusTexts(form, document);
}

}  // namespace

void TPelkoMainForm::SpeedButton6Click()
{
    if (textListBusy)
        return;
    ReportErrors([this] {
        if (!hostConnector || !hostConnector->IsHostRunning())
            return;
        const auto application = hostConnector->Connect();
        const auto document = application->ActiveDocument();
        Q_ASSERT(platformWindows);
        platformWindows->ForceForeground(application->HWND());
        AcadRunFlag = true;
        TextListRun run(*this);
        try {
            AlignTexts(*this, run, *application, *document);
        } catch (const std::exception&) {
            MessageService::current().ShowMessage(QStringLiteral("エラーのため、更新処理を中止しました．"));
        }
    });
}
