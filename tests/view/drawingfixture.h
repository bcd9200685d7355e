#pragma once
// Small hand-written DXF drawings for the drawing window tests: entities given as
// "code value" pairs, one pair a line, in an ENTITIES section (and a block).

#include <QByteArray>
#include <QStringList>

namespace fixture {

// "0 TEXT\n5 1A\n..." -> DXF tag lines.
inline QByteArray tags(const QString& pairs)
{
    QByteArray out;
    for (const QString& line : pairs.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype space = line.indexOf(u' ');
        out += line.left(space).toUtf8() + '\n' + (space < 0 ? QByteArray() : line.mid(space + 1).toUtf8()) + '\n';
    }
    return out;
}

// An R12 drawing with $HANDSEED, the entities, and a block TBLOCK holding `blockEntities`.
inline QByteArray drawing(const QString& entities, const QString& blockEntities = QString())
{
    return tags(QStringLiteral("0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1009\n9 $HANDSEED\n5 FFF\n0 ENDSEC\n"
                               "0 SECTION\n2 BLOCKS\n0 BLOCK\n8 0\n2 TBLOCK\n70 0\n10 0\n20 0\n30 0\n3 TBLOCK\n")
                + blockEntities + QStringLiteral("0 ENDBLK\n8 0\n0 ENDSEC\n0 SECTION\n2 ENTITIES\n") + entities
                + QStringLiteral("0 ENDSEC\n0 EOF\n"));
}

// A left-aligned TEXT.
inline QString text(const QString& handle, const QString& string, double x, double y, double height = 2.5)
{
    return QStringLiteral("0 TEXT\n5 %1\n8 0\n10 %2\n20 %3\n30 0\n40 %4\n1 %5\n")
        .arg(handle)
        .arg(x)
        .arg(y)
        .arg(height)
        .arg(string);
}

inline QString line(const QString& handle, double x1, double y1, double x2, double y2)
{
    return QStringLiteral("0 LINE\n5 %1\n8 0\n10 %2\n20 %3\n30 0\n11 %4\n21 %5\n31 0\n")
        .arg(handle)
        .arg(x1)
        .arg(y1)
        .arg(x2)
        .arg(y2);
}

}  // namespace fixture
