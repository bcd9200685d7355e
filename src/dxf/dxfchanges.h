#pragma once
// What a DxfFile held before it was changed, kept so that the changes can be undone:
// every record changed, once, with its state before its first change (a record added
// meanwhile: erased, it did not exist). Swapping these states with the file's undoes
// the changes and leaves here the states they had made, so the next swap redoes them.
// A record read from the file and not edited before costs a few bytes here; an edited
// one shares the lines it writes, so that a step holds no more bytes than the records
// it changed take in the file.

#include "dxffile.h"

#include <vector>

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
        bool edited;  ///< the record held lines of its own
        QByteArray lines;
    };
    std::vector<Kept> kept_;
    // Bit i: record i is in kept_; needed only while the file records into this journal.
    std::vector<bool> seen_;

    bool see(RecordId id);  ///< marks the record; false when it was marked before
};

}  // namespace cad
