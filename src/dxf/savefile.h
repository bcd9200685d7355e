#pragma once
// Saving a drawing so that no half-written file is ever left: the content goes to a
// file of its own (NAME.dxf.pelko-new, written through QSaveFile) that replaces the
// drawing in one rename once every write, the final flush and the sync to disk have
// succeeded; the file it replaces keeps its mode (and its owner where the process may
// give it) and is kept as NAME.bak beside it. What a save killed halfway leaves behind
// goes at the next save of the drawing.

#include "diskstate.h"

#include <QString>

#include <functional>
#include <optional>

class QIODevice;

namespace cad {

// "dir/plan.dxf" -> "dir/plan.bak"
QString backupPath(const QString& path);

// `write` puts the content on the device and returns false when it failed. Throws
// DxfError naming the file on any failure (a full disk, a file too large, a path that
// is no regular file ...), and ChangedOnDiskError when `path` holds something else
// than `expected` (unset: anything) just before it would be replaced; `path` and its backup
// are then as they were. Returns what `path` holds now. The caller holds the drawing's
// lock (drawinglock.h): two saves of one drawing at once would share their file names.
DiskState saveWithBackup(const QString& path, const std::function<bool(QIODevice&)>& write,
                         const std::optional<DiskState>& expected = std::nullopt);

}  // namespace cad
