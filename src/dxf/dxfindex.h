#pragma once
// What each record of a DXF file is, gathered while the file is read: its section, the
// block that holds it, its handle, whether it is a graphical entity or belongs to one
// (VERTEX, ATTRIB, SEQEND), and the header variables the document needs.

#include "dxffile.h"

namespace cad {

enum class Section : uint8_t { None, Header, Classes, Tables, Blocks, Entities, Objects, Other };

// How a handle is written: its number of digits (leading zeros included) and which of
// them are small letters, so that it is shown as the file has it.
struct HandleSpelling {
    uint8_t digits = 0;
    uint16_t smallLetters = 0;  ///< bit i: digit i from the left is a small letter
};
HandleSpelling spellingOf(QByteArrayView handle);  ///< of 1 to 16 hex digits, blanks trimmed
QString spelled(uint64_t handle, HandleSpelling spelling);

// 24 bytes: drawings of millions of records are read.
struct RecordInfo {
    uint64_t handle = 0;
    RecordId block = -1;  ///< the BLOCK record of the block holding it
    RecordId owner = -1;  ///< for a VERTEX, ATTRIB or SEQEND: the entity it belongs to
    HandleSpelling spelling;
    Section section = Section::None;
    bool hasHandle : 1 = false;
    bool primary : 1 = false;       ///< the first record of the file with its handle
    bool entity : 1 = false;        ///< a graphical entity of its own
    bool hasFollowers : 1 = false;  ///< has VERTEX/ATTRIB/SEQEND records after it
};

struct DxfIndex : DxfTagVisitor {
    void reserve(size_t records) override;
    void record(RecordId id, QByteArrayView type) override;
    void tag(int code, QByteArrayView value) override;
    void finish() override;

    // The record that has `handle` first in the file; -1 when none has it.
    RecordId primaryOf(uint64_t handle) const;
    // A record made since the file was read, with a handle beyond all others.
    void addHandle(uint64_t handle, RecordId id);

    std::vector<RecordInfo> records;
    uint64_t maxHandle = 0;
    bool anyHandle = false;
    bool lowerCaseHandles = false;  ///< the first handle with letters has small ones

    std::vector<RecordId> groups;      ///< GROUP objects, which list their member entities
    QByteArray version;                ///< the first $ACADVER
    QByteArray codePage;               ///< the first $DWGCODEPAGE
    std::optional<uint64_t> handSeed;  ///< the first $HANDSEED
    RecordId handSeedRecord = -1;      ///< the header record holding it
    int handSeedTag = -1;              ///< its value's index among that record's tags

private:
    void finishRecord();

    RecordId current_ = -1;
    int tagIndex_ = 0;  ///< of the current tag within its record
    QByteArrayView type_;
    int handleCode_ = 5;  ///< the group of the current record's handle
    Section section_ = Section::None;
    RecordId block_ = -1;
    RecordId followed_ = -1;  ///< a POLYLINE or INSERT that VERTEX/ATTRIB/SEQEND records may follow
    QByteArrayView followedType_;
    struct HandleEntry {
        uint64_t handle;
        RecordId id;
    };
    std::vector<HandleEntry> handles_;  ///< by handle once the file is read; equal ones in file order
    bool handleCaseKnown_ = false;
    bool sectionHead_ = false;
    bool sectionNamed_ = false;
    QByteArray variable_;  ///< header variable whose value comes next
};

}  // namespace cad
