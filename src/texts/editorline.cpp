#include "editorline.h"

namespace {

struct StandIn {
    char16_t character;
    char16_t shown;
};

constexpr StandIn kStandIns[] = {
    {u'\n', u'\u240A'}, {u'\r', u'\u240D'}, {u'\u2028', u'\u2424'}, {u'\u2029', u'\u204B'}};

}  // namespace

// QString::replace copies a string only where it finds something to replace.
QString LineOfText(QString line)
{
    for (const StandIn& standIn : kStandIns)
        line.replace(QChar(standIn.character), QChar(standIn.shown));
    line.replace(QChar(0xFDD0), QChar::ReplacementCharacter);
    line.replace(QChar(0xFDD1), QChar::ReplacementCharacter);
    return line;
}

QString TextOfLine(QString text)
{
    for (const StandIn& standIn : kStandIns)
        text.replace(QChar(standIn.shown), QChar(standIn.character));
    return text;
}
