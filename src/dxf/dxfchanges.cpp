// The journal, and the side of DxfFile that fills and applies it.
#include "dxfchanges.h"

namespace cad {

namespace {

QByteArray linesOf(const DxfTags& tags)
{
    qsizetype size = 0;
    for (const DxfTag& tag : tags)
        size += tag.codeLine.size() + tag.valueLine.size();
    QByteArray lines;
    lines.reserve(size);
    for (const DxfTag& tag : tags)
        lines.append(tag.codeLine).append(tag.valueLine);
    return lines;
}

}  // namespace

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
        std::unordered_set<RecordId>().swap(changes_->seen_);  // only needed while recording
    changes_ = changes;
}

void DxfFile::keep(RecordId id)
{
    if (!changes_ || !changes_->seen_.insert(id).second)
        return;
    const Record& record = records_[size_t(id)];
    changes_->kept_.push_back(
        {id, record.next, record.erased, record.edited != nullptr, record.edited ? linesOf(*record.edited) : QByteArray()});
}

void DxfFile::keepAdded(RecordId id)
{
    if (changes_ && changes_->seen_.insert(id).second)
        changes_->kept_.push_back({id, -1, true, false, {}});
}

void DxfFile::swapChanges(DxfChanges& changes)
{
    for (DxfChanges::Kept& kept : changes.kept_) {
        Record& record = records_[size_t(kept.id)];
        // Only the last tag of a file may lack its line ending, so the lines split
        // back into the same tags.
        std::unique_ptr<DxfTags> restored;
        if (kept.edited)
            restored = std::make_unique<DxfTags>(parseTags(kept.lines, 0, kept.lines.size(), 0));
        kept.edited = record.edited != nullptr;
        kept.lines = record.edited ? linesOf(*record.edited) : QByteArray();
        record.edited = std::move(restored);
        std::swap(record.next, kept.next);
        std::swap(record.erased, kept.erased);
    }
    modified_ = true;
}

}  // namespace cad
