#pragma once
// Lines of a selected text, and the text that replaces the selection after a run.

#include <QString>
#include <QStringList>
#include <QStringView>

// Splits at CR LF, a lone CR or a lone LF; a break at the very end starts no further line.
QStringList SplitSelectionLines(QStringView text);

// Every line followed by CR LF, then characters up to U+0020 trimmed from both ends.
QString JoinSelectionLines(const QStringList& lines);
