#pragma once
// What a DxfFile held before it was changed, kept so that the changes can be undone:
// every record changed, once, with its state before its first change (a record added
// meanwhile: erased, it did not exist). Swapping these states with the file's undoes
// the changes and leaves here the states they had made, so the next swap redoes them.
// The tags a state holds are shared with the file, never copied: the journal grows with
// what changed, not with the drawing.

#include "dxffile.h"

#include <unordered_set>

namespace cad {

class DxfChanges {
public:
    bool isEmpty() const { return kept_.empty(); }
    // The records changed, in the order of their first change.
    std::vector<RecordId> records() const;

private:
    friend class DxfFile;

    struct Kept {
        RecordId id;
        RecordId next;
        bool erased;
        std::shared_ptr<const DxfTags> edited;
    };
    std::vector<Kept> kept_;
    std::unordered_set<RecordId> seen_;  ///< the records in kept_, while the file records
};

}  // namespace cad
