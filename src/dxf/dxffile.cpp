/*
 * Walks, reads, edits and writes the records of a drawing. Records form a chain through their
 * `next` links, and ids index `records_`. The bytes of a record come from the file as read, or
 * from `editedLines_` once `edited` is set, and each reader makes that choice first. Edits call
 * keep() before they touch a record, and erasing merely sets a flag, so links and bytes stay in
 * place.
 */
#include "dxffile.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>

namespace cad {

RecordId DxfFile::first() const
{
    if (records_.empty())
        return -1;
    // Record 0 stays the head of the chain, as new records are linked in after an existing one.
    return records_.front().erased ? next(0) : 0;
}

RecordId DxfFile::next(RecordId id) const
{
    RecordId following = records_[size_t(id)].next;
    while (following != -1 && records_[size_t(following)].erased)
        following = records_[size_t(following)].next;
    return following;
}

qsizetype DxfFile::end(RecordId id) const
{
    if (id >= readRecords_)
        return records_[size_t(id)].begin;  // made since: no bytes of the file
    // Takes the neighbour by id, not by `next`: the link may lead to an inserted record, which has
    // no place in the file's bytes.
    return id + 1 < readRecords_ ? records_[size_t(id) + 1].begin : tailBegin_;
}

QByteArrayView DxfFile::type(RecordId id) const
{
    const Record& record = records_[size_t(id)];
    const QByteArrayView bytes = record.edited ? QByteArrayView(editedLines_.at(id)) : QByteArrayView(bytes_);
    const qsizetype begin = record.edited ? 0 : record.begin;
    if (begin >= (record.edited ? bytes.size() : end(id)))
        return {};
    const LineSpan codeLine = scanLine(bytes, begin);
    // A record that opens with another code than 0 is the comment run before the first record and
    // has no type.
    if (parseGroupCode(bytes.sliced(begin, codeLine.contentEnd - begin)) != 0)
        return {};
    const LineSpan valueLine = scanLine(bytes, codeLine.next);
    return trimBlanks(bytes.sliced(valueLine.begin, valueLine.contentEnd - valueLine.begin));
}

void DxfFile::tagViews(RecordId id, DxfTagViews& views) const
{
    const Record& record = records_[size_t(id)];
    const QByteArrayView bytes = record.edited ? QByteArrayView(editedLines_.at(id))
                                               : QByteArrayView(bytes_).sliced(record.begin, end(id) - record.begin);
    int line = record.edited ? 0 : record.line + 1;  // of the first value; 0: not known
    views.clear();
    views.reserve(size_t(bytes.size() / 8));  // a short code line and a value of a few bytes, or fewer
    for (qsizetype pos = 0; pos < bytes.size();) {
        const LineSpan codeLine = scanLine(bytes, pos);
        const LineSpan valueLine = scanLine(bytes, codeLine.next);
        DxfTagView& tag = views.emplace_back();
        // Dereferenced without a check, so each code line held here must already have parsed as a
        // group code.
        tag.code = *parseGroupCode(bytes.sliced(pos, codeLine.contentEnd - pos));
        tag.line = line;
        tag.codeLine = bytes.sliced(pos, codeLine.next - pos);
        tag.valueLine = bytes.sliced(codeLine.next, valueLine.next - codeLine.next);
        line += line ? 2 : 0;
        pos = valueLine.next;
    }
}

QByteArray DxfFile::linesOf(const DxfTags& tags)
{
    qsizetype size = 0;
    for (const DxfTag& tag : tags)
        size += tag.codeLine().size() + tag.valueLine().size();
    // Left uninitialized because the loop below fills exactly the `size` bytes summed above, line
    // ends included.
    QByteArray lines(size, Qt::Uninitialized);
    char* out = lines.data();
    for (const DxfTag& tag : tags) {
        for (QByteArrayView line : {tag.codeLine(), tag.valueLine()})
            out = std::copy(line.begin(), line.end(), out);
    }
    return lines;
}

DxfTags DxfFile::tags(RecordId id) const
{
    DxfTagViews views;
    tagViews(id, views);
    return tags(id, views);
}

DxfTags DxfFile::tags(RecordId id, const DxfTagViews& views) const
{
    const QByteArray& buffer = records_[size_t(id)].edited ? editedLines_.at(id) : bytes_;
    DxfTags tags(views.size());
    for (size_t i = 0; i < views.size(); ++i) {
        const DxfTagView& view = views[i];
        // Offsets come from subtracting pointers, so the views must point into this very buffer.
        // Views taken before the record was replaced would give meaningless positions.
        const qsizetype codeBegin = view.codeLine.data() - buffer.constData();
        const qsizetype valueBegin = view.valueLine.data() - buffer.constData();
        tags[i].code = view.code;
        tags[i].line = view.line;
        tags[i].share(buffer, codeBegin, valueBegin, valueBegin + view.valueLine.size());
    }
    return tags;
}

void DxfFile::replace(RecordId id, DxfTags tags)
{
    keep(id);
    editedLines_[id] = linesOf(tags);
    // Set after the lines are stored: readers that see the flag use at(), which throws when there
    // is no entry.
    records_[size_t(id)].edited = true;
    modified_ = true;
}

RecordId DxfFile::insertAfter(RecordId id, DxfTags tags)
{
    // The record before the new one changes as well, since its `next` link is redirected below.
    keep(id);
    Record record;
    // Copies the raw link, even to an erased record, so that nothing further along drops out of
    // the chain. With 5 records, inserting after 2 makes record 5 point to 3 and then 2 point to
    // 5.
    record.next = records_[size_t(id)].next;
    record.edited = true;
    const RecordId added = RecordId(records_.size());
    editedLines_[added] = linesOf(tags);
    records_.push_back(record);
    keepAdded(added);
    records_[size_t(id)].next = added;
    modified_ = true;
    return added;
}

void DxfFile::erase(RecordId id)
{
    keep(id);
    records_[size_t(id)].erased = true;
    modified_ = true;
}

bool DxfFile::write(QIODevice& out) const
{
    const char* data = bytes_.constData();
    bool ok = out.write(data, headEnd_) == headEnd_;
    // Runs of untouched records that follow each other in the file go out in one piece.
    qsizetype runBegin = 0;
    qsizetype runEnd = 0;
    const auto flush = [&] {
        ok = ok && out.write(data + runBegin, runEnd - runBegin) == runEnd - runBegin;
        runBegin = runEnd = 0;
    };
    for (RecordId id = records_.empty() ? -1 : 0; id != -1 && ok; id = records_[size_t(id)].next) {
        const Record& record = records_[size_t(id)];
        if (record.erased)
            continue;
        // Records at bytes 0-40, 40-90 and 90-120 go out as one piece. If the middle one is
        // erased, the run ends at 40, does not meet 90, and a second run starts. If it is edited,
        // its lines go between the two.
        if (!record.edited && runEnd == record.begin && runEnd > runBegin) {
            runEnd = end(id);
            continue;
        }
        // What was gathered so far must go out before this record, or the order of the file would
        // change.
        flush();
        if (record.edited) {
            const QByteArray& lines = editedLines_.at(id);
            ok = ok && out.write(lines) == lines.size();
        } else {
            runBegin = record.begin;
            runEnd = end(id);
        }
    }
    flush();
    return ok && out.write(data + tailBegin_, bytes_.size() - tailBegin_) == bytes_.size() - tailBegin_;
}

QByteArray DxfFile::toBytes() const
{
    QByteArray result;
    // The size of the file as read is a starting guess; edits can make the result longer or
    // shorter.
    result.reserve(bytes_.size());
    QBuffer buffer(&result);
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return result;
}

}  // namespace cad
