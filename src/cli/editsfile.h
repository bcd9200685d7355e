#pragma once
// The edits file of pelko-texts apply: UTF-8 lines "handle<TAB>new string", the two
// fields escaped as tsvfield.h says; blank lines are skipped, a line may end in CR LF.
// A line with a second raw tab is refused rather than read with the rest as its string:
// the seven columns of list, given as they are, would otherwise become every text's string.

#include <QByteArrayView>
#include <QString>

#include <vector>

namespace cli {

struct Edit {
    int line = 0;  ///< in the edits file, from 1
    QString handle;
    QString string;
};

// Throws DxfError naming `name` and the line.
std::vector<Edit> parseEdits(QByteArrayView bytes, const QString& name);

}  // namespace cli
