// Reading an ASCII DXF file into records: one pass over the lines that checks every
// group code and the nesting of sections, blocks and groups, finds the record boundaries
// and the file's writing style. A file is read in blocks and each block is split while it
// is still in the processor's cache; a line that spans blocks is scanned once all the
// same, so that reading takes time in proportion to the file's size however long its
// lines are.

#include "dxferror.h"
#include "dxffile.h"
#include "dxfstructure.h"

#include <QIODevice>

#include <algorithm>

namespace cad {

namespace {

constexpr qsizetype kTypicalRecordBytes = 128;

const QByteArrayView kBinarySentinel = "AutoCAD Binary DXF";
const QByteArrayView kByteOrderMark = "\xEF\xBB\xBF";
constexpr qsizetype kBlock = 256 * 1024;

bool looksLikeDwg(QByteArrayView bytes)
{
    // DWG files open with their version: "AC1015", "AC1032", "AC2.10" ...
    return bytes.size() >= 6 && bytes.startsWith("AC")
        && (bytes.sliced(2, 4).startsWith("10") || bytes.sliced(2, 4).startsWith("1.")
            || bytes.sliced(2, 4).startsWith("2."));
}

bool isIntegerCode(int code)
{
    return (code >= 60 && code <= 99) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289);
}

}  // namespace

class DxfLoader {
public:
    // `device`: where the rest of the file's bytes come from; null when they are all there.
    DxfLoader(DxfFile& file, DxfTagVisitor* visitor, QIODevice* device, qsizetype filled)
        : file_(file), visitor_(visitor), device_(device), filled_(filled), structure_(file.name_)
    {
    }

    void run()
    {
        const QString& name = file_.name_;
        while (filled_ < kBlock && more()) { }
        const QByteArrayView start = QByteArrayView(file_.bytes_).first(filled_);
        if (start.startsWith(kBinarySentinel))
            throw DxfError(name, 0,
                           QStringLiteral("バイナリ DXF には対応していません。図面を ASCII DXF で保存してください。"));
        if (looksLikeDwg(start))
            throw DxfError(name, 0, QStringLiteral("DXF ファイルではなく DWG 図面です。"));

        reserve(size_t(file_.bytes_.size() / kTypicalRecordBytes));
        qsizetype pos = start.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
        file_.headEnd_ = pos;
        int line = 1;
        qsizetype crlf = 0;
        qsizetype lf = 0;
        bool codeStyleKnown = false;
        bool integerStyleKnown = false;
        while (pos < filled_ || more()) {
            const LineSpan codeLine = lineAt(pos);
            const QByteArrayView bytes = QByteArrayView(file_.bytes_).first(filled_);
            const std::optional<int> code = parseGroupCode(bytes.sliced(pos, codeLine.contentEnd - pos));
            if (!code || *code > 1071) {
                if (file_.records_.empty() && isBlankToTheEnd())
                    throw DxfError(name, 0, QStringLiteral("ファイルが空です。"));
                throw DxfError(
                    name, line,
                    QStringLiteral("「%1」はグループコードではありません。DXF ファイルでないか、壊れています。")
                        .arg(excerpt(bytes.sliced(pos, codeLine.contentEnd - pos))));
            }
            if (codeLine.next >= filled_ && !more())
                throw DxfError(
                    name, line,
                    QStringLiteral("グループコード %1 に値がありません。ファイルが途中で切れています。").arg(*code));
            const LineSpan valueLine = lineAt(codeLine.next);
            const QByteArrayView value =
                QByteArrayView(file_.bytes_).sliced(valueLine.begin, valueLine.contentEnd - valueLine.begin);
            // A line ends in 2 bytes (CR LF), 1 (LF) or none (the last one).
            const qsizetype codeEnding = codeLine.next - codeLine.contentEnd;
            const qsizetype valueEnding = valueLine.next - valueLine.contentEnd;
            crlf += (codeEnding == 2) + (valueEnding == 2);
            lf += (codeEnding == 1) + (valueEnding == 1);

            if (*code == 0 || file_.records_.empty()) {
                if (file_.records_.size() == file_.records_.capacity())
                    reserve(expectedRecords(pos));
                DxfFile::Record record;
                record.begin = pos;
                record.line = line;
                file_.records_.push_back(record);
            }
            if (*code == 0) {
                if (!codeStyleKnown) {
                    file_.style_.padCodes = codeLine.contentEnd - pos > 1;
                    codeStyleKnown = true;
                }
                const QByteArrayView type = trimBlanks(value);
                structure_.record(type, line);
                if (visitor_)
                    visitor_->record(RecordId(file_.records_.size() - 1), type);
                if (type == "EOF") {
                    while (more()) { }
                    file_.tailBegin_ = valueLine.next;
                    finish(crlf, lf);
                    return;
                }
            } else {
                if (!integerStyleKnown && isIntegerCode(*code)) {
                    file_.style_.padIntegers = value.startsWith(' ');
                    integerStyleKnown = true;
                }
                structure_.tag(*code, value, line);
                if (visitor_)
                    visitor_->tag(*code, value);
            }
            pos = valueLine.next;
            line += 2;
        }
        if (file_.records_.empty())
            throw DxfError(name, 0, QStringLiteral("ファイルが空です。"));
        throw DxfError(name, line, QStringLiteral("ファイルが 0/EOF で終わっていません。途中で切れています。"));
    }

private:
    // Room for the records of a typical drawing up front, and when that is full, for as
    // many as the whole file holds at the density met so far, with a margin: the tables
    // grow a few times, not by doubling, whose copies would both be held at the peak
    // (a drawing of millions of tiny records is read within its memory).
    void reserve(size_t records)
    {
        file_.records_.reserve(records);
        if (visitor_)
            visitor_->reserve(records);
    }
    size_t expectedRecords(qsizetype pos) const
    {
        const double perByte = double(file_.records_.size()) / double(std::max<qsizetype>(pos, 1));
        return std::max(size_t(perByte * double(file_.bytes_.size()) * 1.125), file_.records_.size() * 9 / 8) + 64;
    }

    // Reads the next block; false at the end of the file.
    bool more()
    {
        if (!device_ || filled_ == file_.bytes_.size())
            return false;
        const qint64 read = device_->read(file_.bytes_.data() + filled_,
                                          std::min(kBlock, file_.bytes_.size() - filled_));
        if (read < 0)
            throw DxfError(file_.name_, 0,
                           QStringLiteral("ファイルを読み込めません（%1）。").arg(device_->errorString()));
        if (read == 0)
            throw DxfError(file_.name_, 0, QStringLiteral("ファイルを読み込めません。読み込み中に変更されました。"));
        filled_ += read;
        return true;
    }

    // The line at `pos`, reading on until its end is there; what was scanned before a
    // block arrived is not scanned again.
    LineSpan lineAt(qsizetype pos)
    {
        const char* data = file_.bytes_.constData();
        for (qsizetype from = pos;;) {
            const qsizetype newline = findNewline(data, from, filled_);
            if (newline < filled_)
                return {pos, newline > pos && data[newline - 1] == '\r' ? newline - 1 : newline, newline + 1};
            from = filled_;
            if (!more())
                return {pos, filled_, filled_};
        }
    }

    bool isBlankToTheEnd()
    {
        while (more()) { }
        return QByteArrayView(file_.bytes_).first(filled_).trimmed().isEmpty();
    }

    void finish(qsizetype crlf, qsizetype lf)
    {
        file_.style_.lineEnding = crlf > lf ? "\r\n" : "\n";
        file_.readRecords_ = RecordId(file_.records_.size());
        for (size_t i = 0; i + 1 < file_.records_.size(); ++i)
            file_.records_[i].next = RecordId(i + 1);
        if (visitor_)
            visitor_->finish();
    }

    DxfFile& file_;
    DxfTagVisitor* visitor_;
    QIODevice* device_;
    qsizetype filled_;
    DxfStructure structure_;
};

DxfFile DxfFile::parse(QByteArray bytes, const QString& name, DxfTagVisitor* visitor)
{
    DxfFile file;
    file.name_ = name;
    file.bytes_ = std::move(bytes);
    DxfLoader(file, visitor, nullptr, file.bytes_.size()).run();
    return file;
}

DxfFile DxfFile::read(QIODevice& device, const QString& name, DxfTagVisitor* visitor)
{
    DxfFile file;
    file.name_ = name;
    file.bytes_ = QByteArray(device.size(), Qt::Uninitialized);
    DxfLoader(file, visitor, &device, 0).run();
    return file;
}

}  // namespace cad
