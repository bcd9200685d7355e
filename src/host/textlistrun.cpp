#include "textlistrun.h"

#include "app/Rore23_PelkoUnit.h"

TextListRun::TextListRun(TPelkoMainForm& form) : form_(form)
{
    form_.textListBusy = true;
    form_.StartRun();
    form_.Label2->show();
    form_.SpeedButton3->hide();
    outerBeforeEvents_ = form_.SetBeforeEvents([this] { showLabel(); });
}

TextListRun::~TextListRun()
{
    form_.SetBeforeEvents(std::move(outerBeforeEvents_));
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
