#include "fetcheddrawing.h"

#include "app/Rore23_PelkoUnit.h"
#include "forms/messageservice.h"

std::u16string DrawingIdentity(const host::AcadDocument& document)
{
    std::u16string fullName = document.FullName();
    return fullName.empty() ? document.Name() : fullName;
}

bool MayWriteInto(TPelkoMainForm& form, const host::AcadDocument& document)
{
    if (form.textListUntied) {
        MessageService::current().ShowMessage(QStringLiteral(
            "行と図面の TEXT の対応がなくなったため、処理を中止しました．[取得]で TEXT を選び直してください．"));
        return false;
    }
    if (form.fetchedDrawing.empty() || DrawingIdentity(document) == form.fetchedDrawing)
        return true;
    MessageService::current().ShowMessage(QStringLiteral("取得した図面と現在の図面が違うため、処理を中止しました．"));
    return false;
}
