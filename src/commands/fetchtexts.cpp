// "取得": the user picks texts in the drawing; they become the record list and
// the editor lines, and the last two propose the spacing dX, dY.
#include "commands/commandwindow.h"
#include "commands/hostcommands.h"
#include "commands/hosttexts.h"
#include "commands/spacingtext.h"
#include "forms/busycursor.h"
#include "forms/messageservice.h"
#include "texts/PelkoUnit.h"
#include "texts/editorline.h"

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

void ShowTexts(CommandWindow& window, QList<Pelko> records)
{
    SortTexts(3, records);
    textList = std::move(records);

    QStringList lines;
    lines.reserve(textList.size());
    for (const Pelko& record : textList)
        lines.append(LineOfText(record.text));  // one line, whatever breaks the string holds
    window.showFetchedLines(lines);
}

void ProposeSpacing(CommandWindow& window)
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
    const QString dXText = FormatSpacing(dX);
    const QString dYText = FormatSpacing(dY);
    // What the fields show counts: a step that rounds to 0.00 is no step.
    const bool zero = ParseSpacing(dXText) == 0.0 && ParseSpacing(dYText) == 0.0;
    window.proposeSpacing(dXText, dYText, zero);
    if (zero) {
        MessageService::current().ShowMessage(
            QStringLiteral("dX, dY が 0 です．\rdX, dY の値を設定するか、[取得]で複数の TEXT を選択してください．"));
    }
    window.enableRecordCommands(n >= 1, n >= 2);
}

}  // namespace

void HostCommands::fetch(host::HostConnector& connector, host::PlatformWindows& windows)
{
    const auto application = ConnectWhenFree(connector);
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
            ShowTexts(window_, PickedTexts(*set, count));
            fetched_.fetchedFrom(drawing);
            picked = true;
        }
    } catch (...) {
        removeSet();
        throw;
    }
    removeSet();
    if (picked)
        ProposeSpacing(window_);
}
