#include "dxffile.h"

#include <QBuffer>
#include <QIODevice>

namespace cad {

RecordId DxfFile::first() const
{
    if (records_.empty())
        return -1;
    return records_.front().erased ? next(0) : 0;
}

RecordId DxfFile::next(RecordId id) const
{
    RecordId following = records_[size_t(id)].next;
    while (following != -1 && records_[size_t(following)].erased)
        following = records_[size_t(following)].next;
    return following;
}

QByteArrayView DxfFile::type(RecordId id) const
{
    const Record& record = records_[size_t(id)];
    if (record.edited) {
        const DxfTags& tags = *record.edited;
        return !tags.empty() && tags.front().code == 0 ? tags.front().trimmed() : QByteArrayView();
    }
    const QByteArrayView bytes = bytes_;
    const LineSpan codeLine = scanLine(bytes, record.begin);
    if (parseGroupCode(bytes.sliced(record.begin, codeLine.contentEnd - record.begin)) != 0)
        return {};
    const LineSpan valueLine = scanLine(bytes, codeLine.next);
    return trimBlanks(bytes.sliced(valueLine.begin, valueLine.contentEnd - valueLine.begin));
}

DxfTags DxfFile::parseTags(QByteArrayView bytes, qsizetype begin, qsizetype end, int line)
{
    DxfTags tags;
    const char* data = bytes.data();
    for (qsizetype pos = begin; pos < end;) {
        const LineSpan codeLine = scanLine(bytes, pos);
        const LineSpan valueLine = scanLine(bytes, codeLine.next);
        DxfTag tag;
        tag.code = *parseGroupCode(bytes.sliced(pos, codeLine.contentEnd - pos));
        tag.codeLine = QByteArray(data + pos, codeLine.next - pos);
        tag.valueLine = QByteArray(data + valueLine.begin, valueLine.next - valueLine.begin);
        tag.line = line ? line + 1 + 2 * int(tags.size()) : 0;
        tags.push_back(std::move(tag));
        pos = valueLine.next;
    }
    return tags;
}

DxfTags DxfFile::tags(RecordId id) const
{
    const Record& record = records_[size_t(id)];
    if (record.edited)
        return *record.edited;
    return parseTags(bytes_, record.begin, record.end, record.line);
}

void DxfFile::replace(RecordId id, DxfTags tags)
{
    keep(id);
    records_[size_t(id)].edited = std::make_unique<DxfTags>(std::move(tags));
    modified_ = true;
}

RecordId DxfFile::insertAfter(RecordId id, DxfTags tags)
{
    keep(id);
    Record record;
    record.next = records_[size_t(id)].next;
    record.edited = std::make_unique<DxfTags>(std::move(tags));
    const RecordId added = RecordId(records_.size());
    records_.push_back(std::move(record));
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
        if (!record.edited && runEnd == record.begin && runEnd > runBegin) {
            runEnd = record.end;
            continue;
        }
        flush();
        if (record.edited) {
            for (const DxfTag& tag : *record.edited)
                ok = ok && out.write(tag.codeLine) == tag.codeLine.size() &&
                     out.write(tag.valueLine) == tag.valueLine.size();
        } else {
            runBegin = record.begin;
            runEnd = record.end;
        }
    }
    flush();
    return ok && out.write(data + tailBegin_, bytes_.size() - tailBegin_) == bytes_.size() - tailBegin_;
}

QByteArray DxfFile::toBytes() const
{
    QByteArray result;
    result.reserve(bytes_.size());
    QBuffer buffer(&result);
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return result;
}

}  // namespace cad
