#pragma once
// The one error type of the DXF layer: a file that cannot be read, or an edit the
// drawing cannot take. The message names the file and, where it applies, the line.

#include <QString>

#include <stdexcept>

namespace cad {

class DxfError : public std::runtime_error {
public:
    // line 0: no line applies
    DxfError(const QString& file, int line, const QString& message);
    explicit DxfError(const QString& message);

    QString message() const { return QString::fromUtf8(what()); }
};

// Why a file could not be opened, read or written, in Japanese, the system's own words
// (in parentheses) after: "ディスクに空きがないため保存できませんでした。（No space left
// on device）". `outcome` is what failed ("保存できませんでした"), `error` the errno
// (0: none known), `reason` the system's text, `unchanged` adds
// "ファイルは元のままです。". `reason` serves where `error` is 0.
QString fileFailure(const QString& outcome, int error, const QString& reason = {}, bool unchanged = true);
// Running out of memory, which changes nothing.
QString outOfMemory();

// Input shown in a message: control characters (and halves of surrogate pairs standing
// alone) as \uXXXX, so that a terminal shows them rather than obeying them, and no more
// than `limit` characters of it, "…" marking a cut; a negative `limit` keeps it whole.
QString excerpt(QStringView text, qsizetype limit = 40);
// The same for bytes of unknown encoding, read as UTF-8.
QString excerpt(QByteArrayView bytes, qsizetype limit = 40);

}  // namespace cad
