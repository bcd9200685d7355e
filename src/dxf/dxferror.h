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

}  // namespace cad
