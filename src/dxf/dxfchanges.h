#pragma once
// What a DxfFile held before it was changed, kept so that the changes can be undone:
// every record changed, once, with its state before its first change (a record added
// meanwhile: erased, it did not exist). Swapping these states with the file's undoes
// the changes and leaves here the states they had made, so the next swap redoes them.
// A record read from the file and not edited before costs a few bytes here; an edited
// one is kept as the lines it writes, not as tags, so that a step holds about as many
// bytes as the records it changed take in the file.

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
        bool edited;      ///< the record held tags of its own: `lines` are theirs
        QByteArray lines;
    };
    std::vector<Kept> kept_;
    std::unordered_set<RecordId> seen_;  ///< the records in kept_, while the file records
};

}  // namespace cad
