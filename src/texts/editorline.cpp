#include "editorline.h"

namespace {

struct StandIn {
    char16_t character;
    char16_t shown;
};

constexpr StandIn kStandIns[] = {
    {u'\n', u'\u240A'}, {u'\r', u'\u240D'}, {u'\u2028', u'\u2424'}, {u'\u2029', u'\u204B'}};

}  // namespace

QString LineOfText(QStringView text)
{
    QString line = text.toString();
    for (const StandIn& standIn : kStandIns)
        line.replace(QChar(standIn.character), QChar(standIn.shown));
    line.replace(QChar(0xFDD0), QChar::ReplacementCharacter);
    line.replace(QChar(0xFDD1), QChar::ReplacementCharacter);
    return line;
}

QString TextOfLine(QStringView line)
{
    QString text = line.toString();
    for (const StandIn& standIn : kStandIns)
        text.replace(QChar(standIn.shown), QChar(standIn.character));
    return text;
}
