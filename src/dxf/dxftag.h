#pragma once
// Group-code/value pairs as they stand in an ASCII DXF file. A tag keeps the exact
// bytes of its two lines (line endings included), so that a tag nobody touched is
// written back as it was read. The lines are a stretch of a buffer the tag shares (the
// file as read, the lines of an edited record, or bytes of its own), so that reading a
// record's tags copies no bytes.

#include <QByteArray>
#include <QByteArrayView>

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace cad {

// A tag read in place: its lines are views of bytes that outlive it (those of a record
// that does not change meanwhile). Reading a record this way takes no buffer's reference.
struct DxfTagView {
    int code = 0;
    int line = 0;  ///< as DxfTag::line
    QByteArrayView codeLine;
    QByteArrayView valueLine;

    QByteArrayView value() const;       ///< the value line without its line ending
    QByteArrayView lineEnding() const;  ///< "\r\n", "\n" or empty
    QByteArrayView trimmed() const;     ///< the value without surrounding blanks
};

struct DxfTag {
    int code = 0;
    int line = 0;  ///< line of the value in the file as read; 0 for a tag made since

    QByteArrayView codeLine() const { return QByteArrayView(buffer_).sliced(codeBegin_, valueBegin_ - codeBegin_); }
    ///< e.g. "  1\r\n"
    QByteArrayView valueLine() const { return QByteArrayView(buffer_).sliced(valueBegin_, valueEnd_ - valueBegin_); }
    ///< e.g. "Top\r\n"; the last line of a file may lack its ending

    // The two lines as [codeBegin, valueBegin) and [valueBegin, valueEnd) of `buffer`.
    void share(const QByteArray& buffer, qsizetype codeBegin, qsizetype valueBegin, qsizetype valueEnd);
    // Lines of its own: the code line, then the value and its line ending.
    void setLines(QByteArrayView codeLine, QByteArrayView value, QByteArrayView lineEnding);

    DxfTagView view() const { return {code, line, codeLine(), valueLine()}; }
    QByteArrayView value() const { return view().value(); }
    QByteArrayView lineEnding() const { return view().lineEnding(); }
    QByteArrayView trimmed() const { return view().trimmed(); }
    bool is(int tagCode, QByteArrayView text) const { return code == tagCode && trimmed() == text; }

private:
    QByteArray buffer_;
    qsizetype codeBegin_ = 0;
    qsizetype valueBegin_ = 0;
    qsizetype valueEnd_ = 0;
};

using DxfTags = std::vector<DxfTag>;
using DxfTagViews = std::vector<DxfTagView>;

// One line of a byte buffer: [begin, contentEnd) is the text, [contentEnd, next) its ending.
struct LineSpan {
    qsizetype begin = 0;
    qsizetype contentEnd = 0;
    qsizetype next = 0;
};

// The line scanning and group code reading below run for every line of every file read;
// they are inline so that the loader's loop has no calls in it.

// Index of the first '\n' in [from, size), or size. DXF lines are mostly a few bytes
// long, so eight bytes are tested at a time (a word holds a newline when one of its bytes,
// XORed with '\n', is zero) rather than calling memchr for every line.
inline qsizetype findNewline(const char* data, qsizetype from, qsizetype size)
{
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighs = 0x8080808080808080u;
    qsizetype at = from;
    for (; at + 8 <= size; at += 8) {
        uint64_t word;
        std::memcpy(&word, data + at, 8);
        word ^= kOnes * '\n';
        const uint64_t zeros = (word - kOnes) & ~word & kHighs;
        if (zeros) {
            if constexpr (std::endian::native == std::endian::little)
                return at + std::countr_zero(zeros) / 8;
            else
                return at + std::countl_zero(zeros) / 8;
        }
    }
    while (at < size && data[at] != '\n')
        ++at;
    return at;
}

// The line starting at `pos`; a line ends at "\n", an "\r" before it belongs to the ending.
inline LineSpan scanLine(QByteArrayView bytes, qsizetype pos)
{
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    const qsizetype newline = findNewline(data, pos, size);
    if (newline == size)
        return {pos, size, size};
    const qsizetype contentEnd = newline > pos && data[newline - 1] == '\r' ? newline - 1 : newline;
    return {pos, contentEnd, newline + 1};
}

inline QByteArrayView trimBlanks(QByteArrayView text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// A group code line: digits, blanks around them allowed. nullopt when it is none.
inline std::optional<int> parseGroupCode(QByteArrayView line)
{
    // Most code lines are three characters, digits after spaces ("  0", " 10", "330"):
    // those are read without a branch that depends on their spelling.
    if (line.size() == 3) {
        const unsigned a = uchar(line[0]) - '0', b = uchar(line[1]) - '0', c = uchar(line[2]) - '0';
        const bool blankA = line[0] == ' ', blankB = line[1] == ' ';
        if ((c < 10) & ((b < 10) | (blankA & blankB)) & ((a < 10) | blankA))
            return int((a < 10 ? a : 0) * 100 + (b < 10 ? b : 0) * 10 + c);
    }
    const QByteArrayView digits = trimBlanks(line);
    if (digits.isEmpty() || digits.size() > 4)
        return std::nullopt;
    int code = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        code = code * 10 + (c - '0');
    }
    return code;
}

std::optional<int64_t> parseInteger(QByteArrayView value);
std::optional<double> parseReal(QByteArrayView value);
// A handle: 1 to 16 hex digits of either case.
std::optional<uint64_t> parseHandle(QByteArrayView value);

}  // namespace cad
