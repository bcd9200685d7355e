#pragma once
// An ASCII DXF file held as records: a record is the run of tags from one 0 tag up to
// the next (an entity, a table entry, a section head with all its header variables).
// Records nobody edited stay bytes of the file as read; an edited record holds the
// lines it writes. Writing the file back gives the same bytes for everything not
// edited, so an unchanged file saves byte-identical. Nothing here knows what a tag means.

#include "dxftag.h"
#include "dxftagwriter.h"

#include <QString>

#include <unordered_map>
#include <vector>

class QIODevice;

namespace cad {

class DxfChanges;

using RecordId = int32_t;  ///< stable for the life of the file; -1 = none

// Sees every record and tag while a file is read, in file order. The views point into the
// file's bytes, which live as long as the file.
class DxfTagVisitor {
public:
    virtual ~DxfTagVisitor() = default;
    // Room for `records` records in tables kept per record: called before the first record,
    // and again when the file turns out to hold more.
    virtual void reserve(size_t records) = 0;
    virtual void record(RecordId id, QByteArrayView type) = 0;  ///< at its 0 tag
    virtual void tag(int code, QByteArrayView value) = 0;       ///< every further tag
    virtual void finish() = 0;                                  ///< after 0/EOF
};

class DxfFile {
public:
    // Reads `bytes` (the whole file); throws DxfError naming `name` and the line when
    // they are no ASCII DXF: binary DXF, DWG, a line that is no group code, no 0/EOF.
    static DxfFile parse(QByteArray bytes, const QString& name, DxfTagVisitor* visitor = nullptr);
    // The same, reading the whole of `device` (a file of known size) as it goes.
    static DxfFile read(QIODevice& device, const QString& name, DxfTagVisitor* visitor = nullptr);

    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    const DxfStyle& style() const { return style_; }

    RecordId first() const;
    RecordId next(RecordId id) const;  ///< next record in file order that is not erased; -1 at the end
    int32_t size() const { return int32_t(records_.size()); }  ///< ids handed out, erased ones too
    bool isErased(RecordId id) const { return records_[size_t(id)].erased; }
    // Changes whenever the record does (replaced, erased, restored by undo); 0 until then.
    uint32_t revision(RecordId id) const { return records_[size_t(id)].revision; }
    int line(RecordId id) const { return records_[size_t(id)].line; }  ///< 0 for a record made since
    QByteArrayView type(RecordId id) const;  ///< value of its 0 tag, trimmed; empty for a leading comment run

    DxfTags tags(RecordId id) const;
    // The same tags as views, into `views`: valid until the record changes.
    void tagViews(RecordId id, DxfTagViews& views) const;
    // The tags of record `id` made from `views`, which tagViews gave of it as it stands.
    DxfTags tags(RecordId id, const DxfTagViews& views) const;
    void replace(RecordId id, DxfTags tags);
    RecordId insertAfter(RecordId id, DxfTags tags);
    void erase(RecordId id);
    bool isModified() const { return modified_; }

    // Undo (dxfchanges.h): from now on `changes` keeps what each record held before its
    // first change (null: nothing is kept). Swapping exchanges the states it holds with
    // the file's: it undoes the changes, and redoes them once undone.
    void recordChanges(DxfChanges* changes);
    void swapChanges(DxfChanges& changes);

    bool write(QIODevice& out) const;  ///< false when the device fails
    QByteArray toBytes() const;

private:
    // Drawings of millions of records are read: a record costs 24 bytes here. Where an
    // unedited record ends follows from where the next one in the file begins, and the
    // lines of the few edited records are kept aside.
    struct Record {
        qsizetype begin = 0;  ///< bytes of the file as read, unless `edited`
        RecordId next = -1;
        int line = 0;
        uint32_t revision = 0;
        bool erased = false;
        bool edited = false;  ///< its lines are in `editedLines_`
    };
    friend class DxfLoader;

    static QByteArray linesOf(const DxfTags& tags);
    qsizetype end(RecordId id) const;  ///< of a record that is not edited
    void keep(RecordId id);            ///< before record `id` changes: for undo, and its revision
    void keepAdded(RecordId id);

    QString name_;
    QByteArray bytes_;
    qsizetype headEnd_ = 0;    ///< a byte order mark before the first tag
    qsizetype tailBegin_ = 0;  ///< whatever follows the 0/EOF tag, to the end
    DxfStyle style_;
    std::vector<Record> records_;
    RecordId readRecords_ = 0;  ///< records of the file as read: ids 0 to this, in file order
    std::unordered_map<RecordId, QByteArray> editedLines_;
    bool modified_ = false;
    uint32_t lastRevision_ = 0;
    DxfChanges* changes_ = nullptr;
};

}  // namespace cad
