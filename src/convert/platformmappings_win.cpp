// The width and case mappings on Windows: the system's own, LCMapStringW and CharUpperBuffW.
#include "convert/AcadCtrl2016.h"
#include "convert/tablemappings.h"

#include <windows.h>

namespace {

// Asks for the length first, then maps into a buffer of that length and keeps what
// the second call wrote. A call that fails leaves the text as it was.
void MapWidth(QString& text, DWORD flag)
{
    if (text.isEmpty())
        return;
    const auto* source = reinterpret_cast<const wchar_t*>(text.utf16());
    const int sourceLength = int(text.size());
    const int length = LCMapStringW(LOCALE_SYSTEM_DEFAULT, flag, source, sourceLength, nullptr, 0);
    if (length <= 0)
        return;
    QString result(length, Qt::Uninitialized);
    const int written = LCMapStringW(LOCALE_SYSTEM_DEFAULT, flag, source, sourceLength,
                                     reinterpret_cast<wchar_t*>(result.data()), length);
    if (written <= 0)
        return;
    result.truncate(written);
    text = std::move(result);
}

}  // namespace

void ToFullWidth(QString& text)
{
    MapWidth(text, LCMAP_FULLWIDTH);
}

void ToHalfWidth(QString& text)
{
    MapWidth(text, LCMAP_HALFWIDTH);
}

QString UpperUnits(QStringView text)
{
    QString upper = text.toString();
    if (!upper.isEmpty())
        CharUpperBuffW(reinterpret_cast<wchar_t*>(upper.data()), DWORD(upper.size()));
    return upper;
}
