#pragma once
// The drawing texts that editor lines stand for: one record per fetched text,
// kept in editor-line order.

#include <QList>
#include <QString>
#include <QStringView>

#include "common/point.h"

#include <cstdint>
#include <functional>
#include <optional>

// One drawing text. An empty sHnd means no drawing text belongs to the line.
struct Pelko {
    QString sHnd;                ///< handle of the drawing entity
    QString text;                ///< string when fetched or created
    std::optional<Point> insPt;  ///< alignment point (txtAli != 0) or insertion point; none for padding records
    int32_t txtAli = 0;          ///< host alignment code, 0 = left
    QString lay;                 ///< layer name
};

// The process-wide record list: record i belongs to editor line i.
extern QList<Pelko> textList;

// Orders `list` by position: 0 by X ascending, 1 by Y descending, 3 or more
// picks the axis with the larger spread (Y on a tie); any other mode leaves it.
// The exchange order is part of the result for equal keys.
void SortTexts(int32_t mode, QList<Pelko>& list = textList);

// Removes the characters up to U+0020 (spaces and controls) from both ends;
// U+3000 and other spaces above U+0020 are content.
QStringView TrimControls(QStringView text);

// A line is blank when nothing is left after TrimControls.
bool IsBlankLine(QStringView line);

// Number of lines up to and including the last line that is not blank.
// `lineAt(i)` gives line i of `count` lines; lines are read from the end only.
int32_t LastDataLineCount(int32_t count, const std::function<QString(int32_t)>& lineAt);
