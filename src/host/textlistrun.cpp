#include "textlistrun.h"

#include "app/Rore23_PelkoUnit.h"

TextListRun::TextListRun(TPelkoMainForm& form) : form_(form)
{
    form_.textListBusy = true;
    form_.StartRun();
    form_.Label2->show();
    form_.SpeedButton3->hide();
}

TextListRun::~TextListRun()
{
    form_.Label2->hide();
    form_.SpeedButton3->show();
    form_.EndRun();
    form_.textListBusy = false;
}

void TextListRun::showProgress(int32_t index)
{
    form_.Label2->setText(QStringLiteral("%1 / %2").arg(index + 1).arg(form_.Memo1->lineCount()));
}

bool TextListRun::goOn()
{
    form_.ProcessMessages();
    return form_.runFlag;
}
