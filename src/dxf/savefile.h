#pragma once
// Saving a drawing so that no half-written file is ever left: the content goes to a
// temporary file that replaces the drawing in one rename (QSaveFile), and the drawing
// it replaces is kept as NAME.bak beside it.

#include <QString>

#include <functional>

class QIODevice;

namespace cad {

// "dir/plan.dxf" -> "dir/plan.bak"
QString backupPath(const QString& path);

// `write` puts the content on the device and returns false when it failed. Throws
// DxfError naming the file on any failure; `path` is then as it was.
void saveWithBackup(const QString& path, const std::function<bool(QIODevice&)>& write);

}  // namespace cad
