#pragma once
// Saving a drawing so that no half-written file is ever left: the content goes to a
// temporary file that replaces the drawing in one rename (QSaveFile) once every write,
// the final flush and the sync to disk have succeeded; the file it replaces keeps its
// mode (and its owner where the process may give it) and is kept as NAME.bak beside it.

#include <QString>

#include <functional>

class QIODevice;

namespace cad {

// "dir/plan.dxf" -> "dir/plan.bak"
QString backupPath(const QString& path);

// `write` puts the content on the device and returns false when it failed. Throws
// DxfError naming the file on any failure (a full disk, a file too large, a path that
// is no regular file ...); `path` and its backup are then as they were.
void saveWithBackup(const QString& path, const std::function<bool(QIODevice&)>& write);

}  // namespace cad
