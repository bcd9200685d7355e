#include "fetcheddrawing.h"

#include "forms/messageservice.h"

std::u16string DrawingIdentity(const host::AcadDocument& document)
{
    std::u16string fullName = document.FullName();
    return fullName.empty() ? document.Name() : fullName;
}

void FetchedDrawing::fetchedFrom(std::u16string identity)
{
    identity_ = std::move(identity);
    untied_ = false;
}

void FetchedDrawing::untie()
{
    untied_ = !identity_.empty();  // lines a fetch tied to texts
}

bool FetchedDrawing::mayWriteInto(const host::AcadDocument& document) const
{
    if (untied_) {
        MessageService::current().ShowMessage(QStringLiteral(
            "行と図面の TEXT の対応がなくなったため、処理を中止しました．[取得]で TEXT を選び直してください．"));
        return false;
    }
    if (identity_.empty() || DrawingIdentity(document) == identity_)
        return true;
    MessageService::current().ShowMessage(QStringLiteral("取得した図面と現在の図面が違うため、処理を中止しました．"));
    return false;
}
