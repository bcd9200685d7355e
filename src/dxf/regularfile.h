#pragma once
// Files the DXF layer and pelko-texts read and replace must be regular files: opening a
// FIFO waits for a writer that may never come, a device gives endless or no bytes, and
// replacing either by a drawing destroys it.

#include <QString>

class QFile;

namespace cad {

// Opens `file` (named `path`) for reading without waiting on what it is; throws
// DxfError naming `path` when it cannot be opened or is no regular file.
void openRegularFile(QFile& file, const QString& path);

// Throws DxfError when `path` exists and is no regular file (a symbolic link counts as
// what it points to).
void requireRegularOrMissing(const QString& path);

}  // namespace cad
