#pragma once
// A drawing text's string as one editor line. The characters that would break the line
// (line feed, carriage return, line and paragraph separator) show as visible stand-ins
// that map back to them: ␊ U+240A, ␍ U+240D, ␤ U+2424, ⁋ U+204B. U+FDD0 and U+FDD1,
// noncharacters the editor takes for breaks of its own, show as U+FFFD and do not come
// back. A stand-in that a string holds itself comes back as what it stands for, should
// its line be edited; a line left as it was is recognised by LineOfText and not written.

#include <QString>
#include <QStringView>

// The editor line that shows `text`.
QString LineOfText(QStringView text);

// The string an editor line stands for.
QString TextOfLine(QStringView line);
