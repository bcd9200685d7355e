#include "fonts.h"

#include <QFontDatabase>
#include <QStringList>

void InstallFontSubstitutes()
{
    static const bool installed = [] {
        const QString tahoma = QStringLiteral("Tahoma");
        if (!QFontDatabase::hasFamily(tahoma)) {
            // Faces whose full-width forms are twice as wide as their half-width ones, so that
            // the editor shows what a width conversion did: "０" beside "0", "Ａ" beside "A".
            // The proportional faces (IPAPGothic, and Noto's Latin letters) draw both alike.
            const QStringList standIns = {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP"),
                                          QStringLiteral("Noto Sans CJK JP")};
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
