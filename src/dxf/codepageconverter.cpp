/*
 * Maps a codec name, in any letter case, to its Windows code page number, and gives 0 unless this
 * system can convert that page. Fixed names are tested before the prefixes, since "31J" after
 * "WINDOWS-" is no number.
 */
#include "codepageconverter.h"

namespace cad {

unsigned codePageNumber(QByteArrayView name)
{
    const QByteArray n = name.toByteArray().toUpper();
    unsigned page = 0;
    bool ok = false;
    if (n == "UTF-8")
        page = 65001;
    else if (n == "WINDOWS-31J")
        page = 932;
    else if (n == "GBK")
        page = 936;
    else if (n == "MACINTOSH")
        page = 10000;
    else if (n == "US-ASCII")
        page = 20127;
    else if (n.startsWith("WINDOWS-"))
        page = n.mid(8).toUInt(&ok);
    else if (n.startsWith("IBM"))
        page = n.mid(3).toUInt(&ok);
    else if (n.startsWith("ISO-8859-")) {
        page = n.mid(9).toUInt(&ok);
        // "ISO-8859-2" gives 28592. The check on ok matters here: a failed parse yields 0, which
        // would otherwise become 28590.
        page = ok ? 28590 + page : 0;
    }
    return page != 0 && convertsCodePage(page) ? page : 0;
}

}  // namespace cad
