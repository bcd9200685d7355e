#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

void InstallFontSubstitutes()
{
    static const bool installed = [] {
        const QString tahoma = QStringLiteral("Tahoma");
        if (!QFontDatabase::hasFamily(tahoma)) {
            const QStringList standIns = {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic"),
                                          QStringLiteral("IPAGothic")};
            QFont::insertSubstitutions(tahoma, standIns);
        }
        return true;
    }();
    Q_UNUSED(installed);
}

QFont TahomaFont(int pixelSize, bool bold)
{
    InstallFontSubstitutes();
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
