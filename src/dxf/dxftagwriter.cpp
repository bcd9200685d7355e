/*
 * Builds the text of new and changed tags so that they match the lines around them. Where an old
 * value or handle is at hand its spelling leads, otherwise the style of the file does. Values are
 * formatted to text first; makeTag() or setTagValue() then sets that text between a code line and
 * a line ending.
 */
#include "dxftagwriter.h"

#include <QLocale>

#include <algorithm>

namespace cad {

namespace {

// AutoCAD's widths: 16-bit integers in six places, 32-bit ones in nine.
int integerWidth(int code)
{
    const bool wide = (code >= 90 && code <= 99) || (code >= 420 && code <= 429) || (code >= 440 && code <= 449)
        || code == 1071;
    return wide ? 9 : 6;
}

}  // namespace

DxfTag makeTag(int code, QByteArrayView value, const DxfStyle& style)
{
    DxfTag tag;
    tag.code = code;
    QByteArray number = QByteArray::number(code);
    // Code 8 becomes "  8"; 1071 is wider than three places and stays as it is.
    if (style.padCodes && number.size() < 3)
        number.prepend(QByteArray(3 - number.size(), ' '));
    tag.setLines(number + style.lineEnding, value, style.lineEnding);
    return tag;
}

void setTagValue(DxfTag& tag, QByteArrayView value)
{
    tag.setLines(tag.codeLine(), value, tag.lineEnding());
}

QByteArray formatReal(double value)
{
    if (value == 0)
        return "0.0";  // also for -0.0
    QByteArray text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    // 3 comes out as "3" and becomes "3.0"; "2.5" and "1e+20" stay.
    if (!text.contains('.') && !text.contains('e'))
        text += ".0";
    return text;
}

QByteArray formatInteger(int code, int64_t value, const DxfStyle& style, const DxfTag* replaced)
{
    int width = 0;
    // The old value outranks the file's style: "     2" is six wide, so 12 becomes "    12", while
    // a plain "2" gives "12". A longer number is not cut.
    if (replaced)
        width = replaced->value().startsWith(' ') ? int(replaced->value().size()) : 0;
    else if (style.padIntegers)
        width = integerWidth(code);
    QByteArray text = QByteArray::number(qlonglong(value));
    if (text.size() < width)
        text.prepend(QByteArray(width - text.size(), ' '));
    return text;
}

QByteArray formatHandle(uint64_t handle, QByteArrayView like, bool lowerCase)
{
    const QByteArrayView old = trimBlanks(like);
    const bool hasLower = std::any_of(old.begin(), old.end(), [](char c) { return c >= 'a' && c <= 'f'; });
    const bool hasUpper = std::any_of(old.begin(), old.end(), [](char c) { return c >= 'A' && c <= 'F'; });
    QByteArray text = QByteArray::number(qulonglong(handle), 16);
    // Capitals win when `like` mixes both cases.
    if (hasUpper || (!hasLower && !lowerCase))
        text = text.toUpper();
    // Like "00FF", 1A becomes "001A"; a lone "0" is no leading zero.
    if (old.size() > 1 && old.startsWith('0') && text.size() < old.size())
        text.prepend(QByteArray(old.size() - text.size(), '0'));
    return text;
}

}  // namespace cad
