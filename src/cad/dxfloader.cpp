// Reading an ASCII DXF file into records: one pass over the lines that checks every
// group code, finds the record boundaries and the file's writing style.

#include "dxferror.h"
#include "dxffile.h"

namespace cad {

namespace {

const QByteArrayView kBinarySentinel = "AutoCAD Binary DXF";
const QByteArrayView kByteOrderMark = "\xEF\xBB\xBF";

bool looksLikeDwg(QByteArrayView bytes)
{
    // DWG files open with their version: "AC1015", "AC1032", "AC2.10" ...
    return bytes.size() >= 6 && bytes.startsWith("AC") &&
           (bytes.sliced(2, 4).startsWith("10") || bytes.sliced(2, 4).startsWith("1.") ||
            bytes.sliced(2, 4).startsWith("2."));
}

bool isIntegerCode(int code)
{
    return (code >= 60 && code <= 99) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289);
}

}  // namespace

class DxfLoader {
public:
    DxfLoader(DxfFile& file, DxfTagVisitor* visitor) : file_(file), visitor_(visitor) {}

    void run()
    {
        const QByteArrayView bytes = file_.bytes_;
        const QString& name = file_.name_;
        if (bytes.startsWith(kBinarySentinel))
            throw DxfError(name, 0, QStringLiteral("binary DXF is not supported; save the drawing as ASCII DXF"));
        if (looksLikeDwg(bytes))
            throw DxfError(name, 0, QStringLiteral("this is a DWG drawing, not a DXF file"));
        if (bytes.trimmed().isEmpty())
            throw DxfError(name, 0, QStringLiteral("the file is empty"));

        qsizetype pos = bytes.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
        file_.headEnd_ = pos;
        int line = 1;
        qsizetype crlf = 0;
        qsizetype lf = 0;
        bool codeStyleKnown = false;
        bool integerStyleKnown = false;
        while (pos < bytes.size()) {
            const LineSpan codeLine = scanLine(bytes, pos);
            const std::optional<int> code = parseGroupCode(bytes.sliced(pos, codeLine.contentEnd - pos));
            if (!code || *code > 1071)
                throw DxfError(name, line, QStringLiteral("\"%1\" is no group code; the file is not a DXF file or is damaged")
                                               .arg(QString::fromLatin1(bytes.sliced(pos, std::min<qsizetype>(codeLine.contentEnd - pos, 40)))));
            if (codeLine.next >= bytes.size())
                throw DxfError(name, line, QStringLiteral("group code %1 has no value; the file is truncated").arg(*code));
            const LineSpan valueLine = scanLine(bytes, codeLine.next);
            const QByteArrayView value = bytes.sliced(valueLine.begin, valueLine.contentEnd - valueLine.begin);
            for (const LineSpan& span : {codeLine, valueLine}) {
                if (span.next - span.contentEnd == 2)
                    ++crlf;
                else if (span.next > span.contentEnd)
                    ++lf;
            }

            if (*code == 0 || file_.records_.empty()) {
                if (!file_.records_.empty())
                    file_.records_.back().end = pos;
                DxfFile::Record record;
                record.begin = pos;
                record.line = line;
                file_.records_.push_back(std::move(record));
            }
            if (*code == 0) {
                if (!codeStyleKnown) {
                    file_.style_.padCodes = codeLine.contentEnd - pos > 1;
                    codeStyleKnown = true;
                }
                const QByteArrayView type = trimBlanks(value);
                if (visitor_)
                    visitor_->record(RecordId(file_.records_.size() - 1), type);
                if (type == "EOF") {
                    file_.records_.back().end = valueLine.next;
                    file_.tailBegin_ = valueLine.next;
                    finish(crlf, lf);
                    return;
                }
            } else {
                if (!integerStyleKnown && isIntegerCode(*code)) {
                    file_.style_.padIntegers = value.startsWith(' ');
                    integerStyleKnown = true;
                }
                if (visitor_)
                    visitor_->tag(*code, value);
            }
            pos = valueLine.next;
            line += 2;
        }
        throw DxfError(name, line, QStringLiteral("the file ends without 0/EOF; it is truncated"));
    }

private:
    void finish(qsizetype crlf, qsizetype lf)
    {
        file_.style_.lineEnding = crlf > lf ? "\r\n" : "\n";
        for (size_t i = 0; i + 1 < file_.records_.size(); ++i)
            file_.records_[i].next = RecordId(i + 1);
    }

    DxfFile& file_;
    DxfTagVisitor* visitor_;
};

DxfFile DxfFile::parse(QByteArray bytes, const QString& name, DxfTagVisitor* visitor)
{
    DxfFile file;
    file.name_ = name;
    file.bytes_ = std::move(bytes);
    DxfLoader(file, visitor).run();
    return file;
}

}  // namespace cad
