#include "textlistrun.h"

#include "app/Rore23_PelkoUnit.h"
#include "forms/messageservice.h"
#include "host/busywait.h"
#include "texts/PelkoUnit.h"

TextListRun::TextListRun(TPelkoMainForm& form) : form_(form)
{
    form_.textListBusy = true;
    form_.StartRun();
    form_.Label2->show();
    form_.SpeedButton3->hide();
    outerBeforeEvents_ = form_.SetBeforeEvents([this] { showLabel(); });
    // The abort button also ends a wait for a busy CAD program.
    outerStopRequested_ = std::exchange(host::busyWaiting().stopRequested, [this] { return !form_.runFlag; });
}

TextListRun::~TextListRun()
{
    form_.SetBeforeEvents(std::move(outerBeforeEvents_));
    host::busyWaiting().stopRequested = std::move(outerStopRequested_);
    form_.Label2->hide();
    form_.SpeedButton3->show();
    form_.EndRun();
    form_.textListBusy = false;
}

void TextListRun::showProgress(int32_t index)
{
    const bool first = index_ < 0;
    index_ = index;
    if (first)  // not the last run's count, even when a message comes before any events
        showLabel();
}

void TextListRun::showLabel()
{
    if (index_ >= 0)
        form_.Label2->setText(QStringLiteral("%1 / %2").arg(index_ + 1).arg(form_.Memo1->lineCount()));
}

bool TextListRun::goOn()
{
    form_.ProcessMessages();
    return form_.runFlag;
}

void TextListRun::lineNotWritten(Reason reason)
{
    ++notWritten_[reason];
}

void TextListRun::linesNotWritten(int32_t firstLine, Reason reason)
{
    const int32_t dataLines = form_.LastDataLineCount();
    for (int32_t i = firstLine; i < dataLines; ++i) {
        if (!IsBlankLine(form_.Memo1->line(i)))
            ++notWritten_[reason];
    }
}

void TextListRun::reportLinesNotWritten() const
{
    if (notWritten_[LockedLayer] > 0) {
        MessageService::current().ShowMessage(
            QStringLiteral("コピー元の TEXT の画層がロックされているため、%1 行を書き込みませんでした．")
                .arg(notWritten_[LockedLayer]));
    }
    if (notWritten_[NoText] > 0) {
        MessageService::current().ShowMessage(
            QStringLiteral("コピー元にできる TEXT が図面に残っていないため、%1 行を書き込みませんでした．[取得]で TEXT "
                           "を選び直してください．")
                .arg(notWritten_[NoText]));
    }
}
