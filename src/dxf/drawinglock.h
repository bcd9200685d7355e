#pragma once
// An advisory lock on a drawing between Pelko processes: whoever reads a drawing to
// replace it (pelko-texts apply, the drawing window's save) holds it from the read, or
// from the check that the file is as read, until the new file is in place, so that no
// two of them replace it from the same original and one edit is lost.
//
// The lock is a side file, NAME.dxf.lock, and not a lock on the drawing itself: a save
// puts a new file in the drawing's place by renaming, so a lock held on the old file
// would not be seen by whoever opens the name after the rename. The side file is never
// replaced. QLockFile keeps it the same way on Linux and Windows and takes over a lock
// file whose process has ended (killed in the middle of a save), and so does this class
// with a lock file left empty by a process killed as it made it.

#include <QLockFile>
#include <QString>

#include <chrono>

namespace cad {

class DrawingLock {
public:
    // Waits up to `wait` for the lock on the drawing at `path` (its real file when it is
    // a symbolic link); throws DxfError naming the drawing when another process still
    // holds it then.
    DrawingLock(const QString& path, std::chrono::milliseconds wait);
    DrawingLock(const DrawingLock&) = delete;
    DrawingLock& operator=(const DrawingLock&) = delete;

    static QString lockPath(const QString& path);

private:
    QLockFile lock_;
};

}  // namespace cad
