// Full-width / half-width conversions of the editor lines.
#include "Rore23_PelkoUnit.h"

#include "convert/AcadCtrl2016.h"
#include "convert/zenHanUtil.h"

#include <utility>

namespace {

// Whole-text mapping of a line; every line is processed.
LineTransform widthMapping(void (*map)(QString&))
{
    return [map](QString& line) {
        map(line);
        return true;
    };
}

// The selection commands test the selection themselves: without one, the run ends at once.
void runOnSelection(TPelkoMainForm& form, void (*map)(QString&))
{
    if (form.Memo1->selLength() == 0) {
        form.StartRun();
        form.EndRun();
        return;
    }
    form.BatchRun(RunLines::Selection, widthMapping(map));
}

}  // namespace

void TPelkoMainForm::N1Click()
{
    BatchRun(RunLines::WorkingCopy, widthMapping(ToFullWidth));
}

void TPelkoMainForm::N4Click()
{
    BatchRun(RunLines::WorkingCopy, widthMapping(ToHalfWidth));
}

void TPelkoMainForm::N2Click()
{
    runOnSelection(*this, ToFullWidth);
}

void TPelkoMainForm::N5Click()
{
    runOnSelection(*this, ToHalfWidth);
}

void TPelkoMainForm::N28Click()
{
    BatchRun(RunLines::WorkingCopy, widthMapping(ParenthesesToFull));
}

void TPelkoMainForm::N23Click(QAction* sender)
{
    const std::pair<QAction*, TableConversion> items[] = {
        {N23, KatakanaToFull}, {N24, KatakanaToHalf}, {N091, DigitsToFull},  {N092, DigitsToHalf},
        {N093, NumericToHalf}, {N094, NumericToFull}, {AZ1, AlphabetToFull}, {AZ2, AlphabetToHalf},
        {N26, SymbolsToHalf},  {N27, SymbolsToFull},
    };
    const TableConversion* conversion = nullptr;
    for (const auto& [item, itemConversion] : items) {
        if (item == sender) {
            conversion = &itemConversion;
            break;
        }
    }
    const auto afterPair = [this] { ProcessMessages(); };
    BatchRun(RunLines::InPlace, [&](QString& line) {
        if (conversion)
            ConvertByTable(line, *conversion, afterPair);
        return true;
    });
}
