// The journal, and the side of DxfFile that fills and applies it.
#include "dxfchanges.h"

#include <algorithm>

namespace cad {

// Grows to at least twice its size, so that rising ids do not cost a copy each: on an empty list
// id 10 makes 11 bits, id 11 then 22.
bool DxfChanges::see(RecordId id)
{
    if (size_t(id) >= seen_.size())
        seen_.resize(std::max(size_t(id) + 1, seen_.size() * 2));
    if (seen_[size_t(id)])
        return false;
    seen_[size_t(id)] = true;
    return true;
}

std::vector<RecordId> DxfChanges::records() const
{
    std::vector<RecordId> ids;
    ids.reserve(kept_.size());
    for (const Kept& kept : kept_)
        ids.push_back(kept.id);
    return ids;
}

void DxfFile::recordChanges(DxfChanges* changes)
{
    if (changes_)
        std::vector<bool>().swap(changes_->seen_);  // only needed while recording
    changes_ = changes;
}

// Must run before the change, as it copies the state still in the record. The revision moves even
// with no journal set, since caches compare it.
void DxfFile::keep(RecordId id)
{
    records_[size_t(id)].revision = ++lastRevision_;
    if (!changes_ || !changes_->see(id))
        return;
    const Record& record = records_[size_t(id)];
    changes_->kept_.push_back(
        {id, record.next, record.erased, record.edited, record.edited ? editedLines_.at(id) : QByteArray()});
}

void DxfFile::keepAdded(RecordId id)
{
    records_[size_t(id)].revision = ++lastRevision_;
    if (changes_ && changes_->see(id))
        changes_->kept_.push_back({id, -1, true, false, {}});
}

void DxfFile::swapChanges(DxfChanges& changes)
{
    for (DxfChanges::Kept& kept : changes.kept_) {
        Record& record = records_[size_t(kept.id)];
        // Taken out first: the kept lines go into the same slot of editedLines_.
        QByteArray lines = record.edited ? std::move(editedLines_.at(kept.id)) : QByteArray();
        if (kept.edited)
            editedLines_[kept.id] = std::move(kept.lines);
        else
            editedLines_.erase(kept.id);
        kept.lines = std::move(lines);
        std::swap(record.edited, kept.edited);
        std::swap(record.next, kept.next);
        std::swap(record.erased, kept.erased);
        // A fresh number, not the old one back: a cache filled before the swap must not pass for
        // current.
        record.revision = ++lastRevision_;
    }
    modified_ = true;
}

}  // namespace cad
