#pragma once
// What a drawing's file held when Pelko last read or wrote it: its size, its modification
// time and a hash of its bytes. Taken again just before the file is replaced, it tells
// whether another program has changed the file in the meantime.

#include "dxferror.h"

#include <QDateTime>
#include <QString>

#include <optional>

class QFileDevice;

namespace cad {

struct DiskState {
    qint64 size = 0;
    QDateTime modified;
    quint64 hash = 0;

    bool operator==(const DiskState&) const = default;
};

// The state of the open `file`, read from its start (its position is then at the end);
// nullopt when it cannot be read.
std::optional<DiskState> diskStateOf(QFileDevice& file);
// The state of the file at `path`; nullopt when there is none or it cannot be read.
std::optional<DiskState> diskStateOf(const QString& path);

// The file at `path` holds something else than `read` (a file removed since holds
// nothing that a save could lose).
bool changedSince(const QString& path, const DiskState& read);

// A save refused because the file no longer holds what was read of it.
class ChangedOnDiskError : public DxfError {
public:
    explicit ChangedOnDiskError(const QString& path);
};

}  // namespace cad
