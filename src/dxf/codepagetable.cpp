#include "codepagetable.h"

#include <QFile>
#include <QHash>
#include <QMutex>

#include <memory>

namespace cad {

namespace {

constexpr uint16_t kNone = 0xFFFF;  // no code page writes the bytes FF FF

// Reads the little-endian numbers of the table file; past its end every read gives 0.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) { }
    uint8_t byte() { return at_ < bytes_.size() ? uint8_t(bytes_[at_++]) : 0; }
    uint16_t word()
    {
        const uint16_t low = byte();
        return uint16_t(low | byte() << 8);
    }
    void skip(qsizetype count) { at_ += count; }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

const QByteArray& tableFile()
{
    static const QByteArray bytes = [] {
        QFile file(QStringLiteral(":/codepages/windows.bin"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

// 256 characters and 32 bytes of bits: one byte's or one lead byte's row.
void readRow(Reader& reader, std::vector<char16_t>& readAs, std::vector<bool>& defined)
{
    for (int i = 0; i < 256; ++i)
        readAs.push_back(reader.word());
    for (int i = 0; i < 32; ++i) {
        const uint8_t bits = reader.byte();
        for (int bit = 0; bit < 8; ++bit)
            defined.push_back(bits >> bit & 1);
    }
}

}  // namespace

const CodePageTable* CodePageTable::find(unsigned page)
{
    static QMutex mutex;
    static QHash<unsigned, std::shared_ptr<const CodePageTable>> tables;
    const QMutexLocker locker(&mutex);
    if (const auto found = tables.constFind(page); found != tables.cend())
        return found->get();

    std::shared_ptr<CodePageTable> table;
    Reader reader(tableFile());
    for (unsigned number; (number = reader.word()) != 0;) {
        const char16_t fallback = reader.word();
        const int leadCount = reader.byte();
        if (number != page) {
            reader.skip(leadCount + (1 + leadCount) * (512 + 32));
            reader.skip(4 * qsizetype(reader.word()));
            continue;
        }
        table.reset(new CodePageTable);
        table->fallback_ = fallback;
        table->leadIndex_.fill(-1);
        std::vector<uint8_t> leads;
        for (int i = 0; i < leadCount; ++i) {
            leads.push_back(reader.byte());
            table->leadIndex_[leads.back()] = int16_t(i);
        }
        for (int row = 0; row <= leadCount; ++row)
            readRow(reader, table->readAs_, table->defined_);
        // Each character is written as the first bytes that read as it, but for the few
        // where Windows chooses others. A byte or pair that reads as the stand-in only for
        // being undefined writes nothing; neither does a lead byte before 00 (two characters).
        table->bytesOf_.assign(0x10000, kNone);
        for (int b = 0; b < 256; ++b) {
            const char16_t c = table->readAs_[size_t(b)];
            if (table->leadIndex_[b] < 0 && table->bytesOf_[c] == kNone
                && (table->defined_[size_t(b)] || leadCount == 0 || c != fallback))
                table->bytesOf_[c] = uint16_t(b);
        }
        for (int l = 0; l < leadCount; ++l) {
            for (int t = 1; t < 256; ++t) {
                const size_t at = size_t(256 * (l + 1) + t);
                const char16_t c = table->readAs_[at];
                if (table->bytesOf_[c] == kNone && (table->defined_[at] || c != fallback))
                    table->bytesOf_[c] = uint16_t(leads[size_t(l)] << 8 | t);
            }
        }
        for (int count = reader.word(); count > 0; --count) {
            const uint16_t c = reader.word();
            table->bytesOf_[c] = reader.word();
        }
        break;
    }
    tables.insert(page, table);
    return table.get();
}

QString CodePageTable::decode(QByteArrayView bytes, bool& defined) const
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uint8_t b = uint8_t(bytes[i]);
        const int lead = leadIndex_[b];
        if (lead < 0) {
            text += QChar(readAs_[b]);
            defined = defined && defined_[b];
        } else if (i + 1 == bytes.size() || bytes[i + 1] == '\0') {
            text += QChar(fallback_);  // the 00 after it is read on its own
            defined = false;
        } else {
            const size_t at = size_t(256 * (lead + 1) + uint8_t(bytes[++i]));
            text += QChar(readAs_[at]);
            defined = defined && defined_[at];
        }
    }
    return text;
}

QByteArray CodePageTable::encode(QStringView text, bool& complete) const
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        uint16_t written = bytesOf_[c.unicode()];
        if (written == kNone) {
            complete = false;
            written = bytesOf_[u'?'];
        }
        if (written > 0xFF)
            bytes += char(written >> 8);
        bytes += char(written & 0xFF);
    }
    return bytes;
}

}  // namespace cad
