// The editor's plain commands, the undo snapshot and runs over lines.
#include "Rore23_PelkoUnit.h"

#include "forms/messagepump.h"
#include "texts/selectionlines.h"

#include <utility>

void TPelkoMainForm::UndoMark(bool take)
{
    if (take) {
        undoText = Memo1->text();
        SpeedButton4->setEnabled(true);
        undoFlag = true;
    } else {
        Memo1->setText(undoText);
        SpeedButton4->setEnabled(false);
        undoFlag = false;
    }
}

void TPelkoMainForm::N20Click()
{
    UndoMark(true);
    Memo1->setText(QString());
}

void TPelkoMainForm::N10Click()
{
    Memo1->cut();
}

void TPelkoMainForm::N11Click()
{
    Memo1->copy();
}

void TPelkoMainForm::N12Click()
{
    UndoMark(true);
    Memo1->paste();
}

void TPelkoMainForm::SpeedButton3Click()
{
    Memo1->selectAll();
}

void TPelkoMainForm::SpeedButton4Click()
{
    if (Memo1->canUndo())
        Memo1->undo();
    else
        UndoMark(false);
}

void TPelkoMainForm::SpeedButton5Click()
{
    runFlag = false;
    MessagePump::instance().pumpNow();
    SpeedButton5->setEnabled(false);
}

void TPelkoMainForm::PopupMenu1Popup()
{
    const bool hasLines = Memo1->lineCount() > 0;
    const bool hasSelection = Memo1->selLength() > 0;
    for (QAction* item : {N1, N4, N7, N14})
        item->setEnabled(hasLines);
    for (QAction* item : {N2, N5, N8, N10, N11, N15})
        item->setEnabled(hasSelection);
}

void TPelkoMainForm::StartRun()
{
    runFlag = true;
    SpeedButton5->setEnabled(true);
}

void TPelkoMainForm::EndRun()
{
    runFlag = false;
    SpeedButton5->setEnabled(false);
}

void TPelkoMainForm::ProcessMessages()
{
    MessagePump& pump = MessagePump::instance();
    if (!pump.due())
        return;
    if (beforeEvents_)
        beforeEvents_();
    pump.pumpNow();
}

std::function<void()> TPelkoMainForm::SetBeforeEvents(std::function<void()> action)
{
    return std::exchange(beforeEvents_, std::move(action));
}

void TPelkoMainForm::BatchRun(RunLines which, const LineTransform& transform)
{
    UndoMark(true);
    StartRun();

    // After a line: unless it was passed over, let events run and honour the
    // abort button. The line in progress is always finished.
    auto goOn = [&](bool processed) {
        if (!processed)
            return true;
        ProcessMessages();
        return runFlag;
    };

    switch (which) {
    case RunLines::WorkingCopy: {
        QStringList lines = Memo1->lines();
        for (QString& line : lines) {
            if (!goOn(transform(line)))
                break;
        }
        Memo1->beginUpdate();
        Memo1->setLines(lines);
        Memo1->endUpdate();
        break;
    }
    case RunLines::InPlace: {
        // Lines are stored in batches, just before events run (so that the window
        // shows and edits the current text) and at the end: one edit per batch.
        int32_t batchFirst = 0;
        QStringList batch;
        bool batchChanged = false;
        const auto store = [&] {
            if (batchChanged)
                Memo1->replaceLines(batchFirst, batch);
            batchFirst += int32_t(batch.size());
            batch.clear();
            batchChanged = false;
        };
        // A run started from the events of this one keeps its own store.
        std::function<void()> outerStore = SetBeforeEvents(store);
        const int32_t count = Memo1->lineCount();
        Memo1->beginUpdate();
        for (int32_t i = 0; i < count && i < Memo1->lineCount(); ++i) {
            QString line = Memo1->line(i);
            const QString before = line;
            const bool processed = transform(line);
            batchChanged = batchChanged || line != before;
            batch.append(line);
            if (!goOn(processed))
                break;
        }
        store();
        SetBeforeEvents(std::move(outerStore));
        Memo1->discardUndo();
        Memo1->endUpdate();
        break;
    }
    case RunLines::Selection: {
        QStringList lines = SplitSelectionLines(Memo1->selText());
        for (QString& line : lines) {
            if (!goOn(transform(line)))
                break;
        }
        Memo1->beginUpdate();
        Memo1->replaceSelection(JoinSelectionLines(lines));
        Memo1->endUpdate();
        break;
    }
    }

    EndRun();
}
