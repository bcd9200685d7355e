#include "diskstate.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace cad {

std::optional<DiskState> diskStateOf(QFileDevice& file)
{
    DiskState state;
    state.size = file.size();
    state.modified = file.fileTime(QFileDevice::FileModificationTime);
    if (!file.seek(0))
        return std::nullopt;
    // Whole blocks, so that the hash does not depend on how the reads were cut.
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 filled = block.size(); filled == block.size();) {
        for (filled = 0; filled < block.size();) {
            const qint64 read = file.read(block.data() + filled, block.size() - filled);
            if (read < 0)
                return std::nullopt;
            if (read == 0)
                break;
            filled += read;
        }
        // Qt's hash of bytes, chained from block to block: it tells changed bytes apart at
        // memory speed, where a cryptographic hash would cost a second on a large drawing.
        state.hash = qHashBits(block.constData(), size_t(filled), size_t(state.hash));
    }
    return state;
}

std::optional<DiskState> diskStateOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return diskStateOf(file);
}

bool changedSince(const QString& path, const DiskState& read)
{
    return QFileInfo::exists(path) && diskStateOf(path) != read;
}

ChangedOnDiskError::ChangedOnDiskError(const QString& path)
    : DxfError(path, 0, QStringLiteral("図面は他のプログラムで変更されています。ファイルは元のままです。"))
{
}

}  // namespace cad
