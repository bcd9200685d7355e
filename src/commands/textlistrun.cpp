#include "textlistrun.h"

#include "commands/commandwindow.h"
#include "forms/messageservice.h"
#include "host/busywait.h"
#include "texts/PelkoUnit.h"

TextListRun::TextListRun(CommandWindow& window) : window_(window)
{
    window_.startRecordRun();
    outerBeforeEvents_ = window_.SetBeforeEvents([this] { showLabel(); });
    // The abort button also ends a wait for a busy CAD program.
    outerStopRequested_ = std::exchange(host::busyWaiting().stopRequested, [this] { return window_.stopRequested(); });
}

TextListRun::~TextListRun()
{
    window_.SetBeforeEvents(std::move(outerBeforeEvents_));
    host::busyWaiting().stopRequested = std::move(outerStopRequested_);
    window_.endRecordRun();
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
        window_.showProgress(QStringLiteral("%1 / %2").arg(index_ + 1).arg(window_.lineCount()));
}

bool TextListRun::goOn()
{
    window_.ProcessMessages();
    return !window_.stopRequested();
}

void TextListRun::lineNotWritten(Reason reason)
{
    ++notWritten_[reason];
}

void TextListRun::linesNotWritten(int32_t firstLine, Reason reason)
{
    const int32_t dataLines = window_.LastDataLineCount();
    for (int32_t i = firstLine; i < dataLines; ++i) {
        if (!IsBlankLine(window_.line(i)))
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
