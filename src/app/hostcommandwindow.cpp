// The main window's side of the host commands: the handlers of "取得",
// "更新(Ctrl+Enter)" and "整列", and what the commands see of the window.
#include "Rore23_PelkoUnit.h"

#include "forms/messageservice.h"

#include <QScopedValueRollback>

void TPelkoMainForm::SpeedButton1Click()
{
    if (textListBusy || fetchRunning)
        return;
    ReportErrors([this] {
        if (hostConnector && hostConnector->IsHostRunning()) {
            Q_ASSERT(platformWindows);
            const QScopedValueRollback running(fetchRunning, true);
            hostCommands_.fetch(*hostConnector, *platformWindows);
        }
        BringToFront();
    });
}

void TPelkoMainForm::SpeedButton2Click()
{
    if (textListBusy || fetchRunning || Memo1->lineCount() == 0)
        return;
    ReportErrors([this] {
        if (!hostConnector || !hostConnector->IsHostRunning())
            return;
        const QScopedValueRollback busy(textListBusy, true);  // while the program is waited for too
        hostCommands_.writeBack(*hostConnector);
    });
}

void TPelkoMainForm::SpeedButton6Click()
{
    if (textListBusy || fetchRunning)
        return;
    ReportErrors([this] {
        if (!hostConnector || !hostConnector->IsHostRunning())
            return;
        Q_ASSERT(platformWindows);
        const QScopedValueRollback busy(textListBusy, true);  // while the program is waited for too
        hostCommands_.align(*hostConnector, *platformWindows);
    });
}

QString TPelkoMainForm::line(int32_t index) const
{
    return Memo1->line(index);
}

int32_t TPelkoMainForm::lineCount() const
{
    return Memo1->lineCount();
}

void TPelkoMainForm::showFetchedLines(const QStringList& lines)
{
    undoFlag = false;
    SpeedButton4->setEnabled(false);
    Memo1->beginUpdate();
    Memo1->setLines(lines);
    Memo1->setSelection(0);
    Memo1->endUpdate();
}

QString TPelkoMainForm::dXText() const
{
    return Edit1->text();
}

QString TPelkoMainForm::dYText() const
{
    return Edit2->text();
}

void TPelkoMainForm::proposeSpacing(const QString& dX, const QString& dY, bool zero)
{
    Edit1->setText(dX);
    Edit2->setText(dY);
    for (QLineEdit* edit : {Edit1, Edit2}) {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Text, zero ? Qt::red : Qt::black);
        edit->setPalette(palette);
    }
}

void TPelkoMainForm::enableRecordCommands(bool update, bool align)
{
    SpeedButton2->setEnabled(update);
    SpeedButton6->setEnabled(align);
}

void TPelkoMainForm::startRecordRun()
{
    AcadRunFlag = true;
    textListBusy = true;
    StartRun();
    Label2->show();
    SpeedButton3->hide();
}

void TPelkoMainForm::endRecordRun()
{
    Label2->hide();
    SpeedButton3->show();
    EndRun();
    textListBusy = false;
}

void TPelkoMainForm::showProgress(const QString& text)
{
    Label2->setText(text);
}

bool TPelkoMainForm::stopRequested() const
{
    return !runFlag;
}
