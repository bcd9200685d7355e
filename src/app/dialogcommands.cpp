// The commands that take their settings from a dialog: find and replace,
// number addition and sequential numbering.
#include "Rore23_PelkoUnit.h"

#include "convert/zenHanUtil.h"
#include "dialogs/PelkoKasanUnit.h"
#include "dialogs/PelkoRenbanUnit.h"
#include "dialogs/PelkoTikanUnit.h"
#include "numbers/numberaddition.h"
#include "texts/selectionlines.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

void replaceRun(TPelkoMainForm& form, RunLines lines)
{
    TPelkoTikanForm& dialog = *form.PelkoTikanForm;
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString search = dialog.Edit1->text();
    const QString replacement = dialog.Edit2->text();
    if (search.isEmpty())
        return;
    const bool ignoreCase = dialog.CheckBox1->isChecked();
    form.BatchRun(lines, [&](QString& line) {
        line = ReplaceAll(line, search, replacement, ignoreCase);
        return true;
    });
}

void additionRun(TPelkoMainForm& form, RunLines lines)
{
    if (form.PelkoKasanForm->exec() != QDialog::Accepted)
        return;
    const AdditionSettings settings = form.PelkoKasanForm->settings();
    if (settings.amount == 0) {
        form.StartRun();
        form.EndRun();
        return;
    }
    form.BatchRun(lines, [&](QString& line) {
        const std::optional<QString> sum = AddToLine(line, settings);
        if (sum)
            line = *sum;
        return sum.has_value();
    });
}

}  // namespace

void TPelkoMainForm::N7Click()
{
    if (Memo1->lineCount() > 0) {
        PelkoTikanForm->Edit1->setText(Memo1->line(0));
        PelkoTikanForm->Edit2->setText(PelkoTikanForm->Edit1->text());
    }
    replaceRun(*this, RunLines::WorkingCopy);
}

void TPelkoMainForm::N8Click()
{
    if (Memo1->lineCount() > 0) {
        // The selected part of the first selected line.
        PelkoTikanForm->Edit1->setText(SplitSelectionLines(Memo1->selText()).value(0));
        PelkoTikanForm->Edit2->setText(PelkoTikanForm->Edit1->text());
    }
    replaceRun(*this, RunLines::Selection);
}

void TPelkoMainForm::N14Click()
{
    additionRun(*this, RunLines::WorkingCopy);
}

void TPelkoMainForm::N15Click()
{
    additionRun(*this, RunLines::Selection);
}

void TPelkoMainForm::N17Click()
{
    PelkoRenbanForm->exec();
}
