/*
 * Builds the index of a drawing while the file is read. record() works out the section, block and
 * owner of each record from state carried over from earlier ones, and tag() then picks up its
 * handle or, in the header section, the variables of interest. A record's handle enters the table
 * when the next record starts or the file ends. finish() sorts that table, and primaryOf() depends
 * on the order, which addHandle() has to keep.
 */
#include "dxfindex.h"

#include <algorithm>
#include <charconv>

namespace cad {

namespace {

Section sectionNamed(QByteArrayView name)
{
    if (name == "HEADER")
        return Section::Header;
    if (name == "CLASSES")
        return Section::Classes;
    if (name == "TABLES")
        return Section::Tables;
    if (name == "BLOCKS")
        return Section::Blocks;
    if (name == "ENTITIES")
        return Section::Entities;
    if (name == "OBJECTS")
        return Section::Objects;
    return Section::Other;
}

// `main` is the type of the open entity, which record() sets for POLYLINE and INSERT alone, so
// anything but POLYLINE means INSERT here.
bool isFollower(QByteArrayView type, QByteArrayView main)
{
    if (type == "SEQEND")
        return true;
    return main == "POLYLINE" ? type == "VERTEX" : type == "ATTRIB";
}

}  // namespace

// Remembers what the number loses: leading zeros, through the digit count, and which letters are
// small, as one bit per position. "01a2" gives 4 digits and bit 2.
HandleSpelling spellingOf(QByteArrayView handle)
{
    const QByteArrayView text = trimBlanks(handle);
    HandleSpelling spelling;
    spelling.digits = uint8_t(std::min<qsizetype>(text.size(), 16));
    for (int i = 0; i < spelling.digits; ++i) {
        if (text[i] >= 'a' && text[i] <= 'f')
            spelling.smallLetters |= uint16_t(1u << i);
    }
    return spelling;
}

QString spelled(uint64_t handle, HandleSpelling spelling)
{
    char digits[16];
    const int count = int(std::to_chars(digits, digits + sizeof digits, handle, 16).ptr - digits);
    // Pads up to the remembered width but does not cut a longer number. 1A2 with 4 digits and bit
    // 2 set becomes "01a2" again.
    const int size = std::max<int>(count, spelling.digits);
    QString text(size, u'0');
    for (int i = size - count; i < size; ++i) {
        const char digit = digits[i - (size - count)];
        const bool small = i < 16 && (spelling.smallLetters >> i) & 1u;
        text[i] = QLatin1Char(digit >= 'a' && !small ? char(digit - 'a' + 'A') : digit);
    }
    return text;
}

void DxfIndex::reserve(size_t count)
{
    records.reserve(count);
    handles_.reserve(count);
}

void DxfIndex::record(RecordId id, QByteArrayView type)
{
    // Must come before `current_` moves on, as it enters the handle of the record that just ended.
    finishRecord();
    while (records.size() <= size_t(id))
        records.emplace_back();
    current_ = id;
    tagIndex_ = 0;
    type_ = type;
    // DIMSTYLE entries keep their handle in 105; their 5 names a block.
    handleCode_ = type == "DIMSTYLE" ? 105 : 5;
    sectionHead_ = type == "SECTION";
    sectionNamed_ = false;
    RecordInfo& info = records[size_t(id)];

    if (type == "ENDSEC" || sectionHead_ || type == "EOF") {
        // A section head resets this too; its first 2 tag then sets the section for the records
        // that follow. Clearing block and open entity keeps an unclosed one from reaching into the
        // next section.
        section_ = Section::None;
        block_ = -1;
        followed_ = -1;
        return;
    }
    info.section = section_;
    if (type == "GROUP")
        groups.push_back(id);
    if (section_ == Section::Blocks) {
        if (type == "BLOCK" || type == "ENDBLK") {
            // Neither BLOCK nor ENDBLK gets a `block` itself; the records between them do.
            block_ = type == "BLOCK" ? id : -1;
            followed_ = -1;
            return;
        }
        info.block = block_;
    }
    if (section_ != Section::Entities && !(section_ == Section::Blocks && info.block >= 0))
        return;
    // After INSERT 12, the ATTRIBs 13 and 14 and the SEQEND 15 get owner 12, and the SEQEND closes
    // it. A follower type with no matching open entity falls through and counts as an entity of
    // its own.
    if (followed_ >= 0 && isFollower(type, followedType_)) {
        info.owner = followed_;
        records[size_t(followed_)].hasFollowers = true;
        if (type == "SEQEND")
            followed_ = -1;
        return;
    }
    info.entity = true;
    followed_ = type == "POLYLINE" || type == "INSERT" ? id : -1;
    followedType_ = type_;
}

void DxfIndex::tag(int code, QByteArrayView value)
{
    if (current_ < 0)
        return;  // comments before the first record
    // The 0 tag is number 0 and each further tag counts, whatever its code, so `handSeedTag` is a
    // position in the record's tag list.
    ++tagIndex_;
    if (sectionHead_) {
        if (code == 2 && !sectionNamed_) {
            section_ = sectionNamed(trimBlanks(value));
            sectionNamed_ = true;
        } else if (section_ == Section::Header) {
            if (code == 9) {
                variable_ = trimBlanks(value).toByteArray();
                return;
            }
            if (variable_ == "$ACADVER" && code == 1 && version.isEmpty()) {
                version = trimBlanks(value).toByteArray();
            } else if (variable_ == "$DWGCODEPAGE" && code == 3 && codePage.isEmpty()) {
                codePage = trimBlanks(value).toByteArray();
            } else if (variable_ == "$HANDSEED" && code == 5 && handSeedRecord < 0) {
                handSeed = parseHandle(value);
                if (handSeed) {
                    handSeedRecord = current_;
                    handSeedTag = tagIndex_;
                }
            }
            // Just the tag right after the 9 tag is taken as the value; later tags of the same
            // variable find no name and are passed over.
            variable_.clear();
        }
        return;
    }
    if (code != handleCode_)
        return;
    RecordInfo& info = records[size_t(current_)];
    // The first value that parses as a handle counts; a later tag with the same code does not
    // replace it.
    if (info.hasHandle)
        return;
    const QByteArrayView text = trimBlanks(value);
    if (const std::optional<uint64_t> handle = parseHandle(text)) {
        info.handle = *handle;
        info.spelling = spellingOf(text);
        info.hasHandle = true;
        anyHandle = true;
        for (char c : text) {
            // The first letter digit met in the file settles the case: "12" leaves it open, "1F"
            // makes it upper case.
            if (!handleCaseKnown_ && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
                lowerCaseHandles = c >= 'a';
                handleCaseKnown_ = true;
            }
        }
    }
}

void DxfIndex::finishRecord()
{
    if (current_ < 0)
        return;
    RecordInfo& info = records[size_t(current_)];
    if (info.hasHandle) {
        maxHandle = std::max(maxHandle, info.handle);
        handles_.push_back({info.handle, current_});
    }
}

void DxfIndex::finish()
{
    finishRecord();
    current_ = -1;
    // Sorted once here rather than hashed record by record: it is the faster way for a
    // whole file, and copies add handles beyond all others, which keeps the order.
    std::stable_sort(handles_.begin(), handles_.end(),
                     [](const HandleEntry& a, const HandleEntry& b) { return a.handle < b.handle; });
    // The sort is stable, so equal handles stay in file order and the earliest is primary. Handles
    // 2F, 1A, 2F of records 3, 5, 9 sort to 5, 3, 9, and 9 is not primary.
    for (size_t i = 0; i < handles_.size(); ++i)
        records[size_t(handles_[i].id)].primary = i == 0 || handles_[i - 1].handle != handles_[i].handle;
}

RecordId DxfIndex::primaryOf(uint64_t handle) const
{
    // Finds the first entry of equal ones, which is the record marked primary.
    const auto found = std::lower_bound(handles_.begin(), handles_.end(), handle,
                                        [](const HandleEntry& entry, uint64_t value) { return entry.handle < value; });
    return found != handles_.end() && found->handle == handle ? found->id : -1;
}

void DxfIndex::addHandle(uint64_t handle, RecordId id)
{
    // Appended without sorting, so `handle` must not be below any handle in the table, or the
    // binary search in primaryOf() would miss entries.
    handles_.push_back({handle, id});
    maxHandle = std::max(maxHandle, handle);
}

}  // namespace cad
