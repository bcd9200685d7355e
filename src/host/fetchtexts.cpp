// "取得": the user picks texts in the drawing; they become the record list and
// the editor lines, and the last two propose the spacing dX, dY.
#include "app/Rore23_PelkoUnit.h"
#include "forms/busycursor.h"
#include "forms/messageservice.h"
#include "host/automation.h"
#include "host/busywait.h"
#include "host/fetcheddrawing.h"
#include "host/hosttexts.h"
#include "host/spacingtext.h"
#include "texts/PelkoUnit.h"
#include "texts/editorline.h"

#include <QScopedValueRollback>
#include <QSet>

#include <exception>

namespace {

// The picked items as records, in pick order. An item that is no text is left
// out: its line would show a string that belongs to no picked text.
QList<Pelko> PickedTexts(host::AcadSelectionSet& set, int32_t count)
{
    QList<Pelko> records;
    records.reserve(count);
    QSet<QString> layers;  // texts share a few layers: one string each
    for (int32_t i = 0; i < count; ++i) {
        const auto item = set.Item(i);
        if (item->EntityName() != u"AcDbText")
            continue;
        const auto text = item->AsText();
        Pelko record;
        record.sHnd = QString::fromStdU16String(text->Handle());
        record.text = QString::fromStdU16String(text->TextString());
        record.txtAli = text->Alignment();
        record.insPt = PlacementOf(*text, record.txtAli);
        record.lay = *layers.insert(QString::fromStdU16String(text->Layer()));
        records.append(std::move(record));
    }
    return records;
}

// Lets the user pick texts into `set`; the number of items picked. A pick the program
// could not take (busy beyond the wait, or gone) is an error, not an empty pick.
int32_t PickTexts(host::AcadSelectionSet& set)
{
    static const std::vector<int16_t> filterCodes{0};  // group code of the entity type
    static const std::vector<std::u16string> filterValues{u"TEXT"};
    set.Clear();
    try {
        set.SelectOnScreen(filterCodes, filterValues);
    } catch (const host::HostUnreachable&) {
        throw;
    } catch (const std::exception&) {
        // A cancelled pick leaves what was picked, if anything.
    }
    return set.Count();
}

void ShowTexts(TPelkoMainForm& form, QList<Pelko> records)
{
    SortTexts(3, records);
    textList = std::move(records);

    form.undoFlag = false;  // the snapshot belongs to other lines
    form.SpeedButton4->setEnabled(false);
    QStringList lines;
    lines.reserve(textList.size());
    for (const Pelko& record : textList)
        lines.append(LineOfText(record.text));  // one line, whatever breaks the string holds
    form.Memo1->beginUpdate();
    form.Memo1->setLines(lines);
    form.Memo1->setSelection(0);
    form.Memo1->endUpdate();
}

void ProposeSpacing(TPelkoMainForm& form)
{
    double dX = 0.0;
    double dY = 0.0;
    const qsizetype n = textList.size();
    if (n >= 2) {
        const Point& last = textList[n - 1].insPt.value();
        const Point& beforeLast = textList[n - 2].insPt.value();
        dX = last[0] - beforeLast[0];
        dY = last[1] - beforeLast[1];
    }
    form.Edit1->setText(FormatSpacing(dX));
    form.Edit2->setText(FormatSpacing(dY));
    // What the fields show counts: a step that rounds to 0.00 is no step.
    const bool zero = ParseSpacing(form.Edit1->text()) == 0.0 && ParseSpacing(form.Edit2->text()) == 0.0;
    for (QLineEdit* edit : {form.Edit1, form.Edit2}) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Text, zero ? Qt::red : Qt::black);
        edit->setPalette(palette);
    }
    if (zero) {
        MessageService::current().ShowMessage(
            QStringLiteral("dX, dY が 0 です．\rdX, dY の値を設定するか、[取得]で複数の TEXT を選択してください．"));
    }
    form.SpeedButton2->setEnabled(n >= 1);
    form.SpeedButton6->setEnabled(n >= 2);
}

void FetchTexts(TPelkoMainForm& form, host::HostConnector& connector, host::PlatformWindows& windows)
{
    const auto application = connector.Connect();
    {
        const BusyCursor waiting;
        host::WaitUntilQuiescent(*application);
    }
    windows.ForceForeground(application->HWND());
    if (application->WindowState() == host::acMin) {
        application->SetWindowState(host::acNormal);
        windows.Wait(500);
    }
    windows.ForceForeground(application->HWND());

    const auto document = application->ActiveDocument();
    const std::u16string drawing = DrawingIdentity(*document);
    const auto set = host::GetTempSelectionSet(*document);
    // The temporary set never outlives the fetch, whatever ends the pick.
    auto removeSet = [&set] {
        set->Clear();
        set->Delete();
    };
    bool picked = false;
    try {
        const int32_t count = PickTexts(*set);
        if (count > 0) {
            const BusyCursor busy;  // many texts take a while to read and show
            ShowTexts(form, PickedTexts(*set, count));
            form.fetchedDrawing = drawing;
            form.textListUntied = false;
            picked = true;
        }
    } catch (...) {
        removeSet();
        throw;
    }
    removeSet();
    if (picked)
        ProposeSpacing(form);
}

}  // namespace

void TPelkoMainForm::SpeedButton1Click()
{
    if (textListBusy || fetchRunning)
        return;
    ReportErrors([this] {
        if (hostConnector && hostConnector->IsHostRunning()) {
            Q_ASSERT(platformWindows);
            const QScopedValueRollback running(fetchRunning, true);
            FetchTexts(*this, *hostConnector, *platformWindows);
        }
        BringToFront();
    });
}
