#pragma once
// Group-code/value pairs as they stand in an ASCII DXF file. A tag keeps the exact
// bytes of its two lines (line endings included), so that a tag nobody touched is
// written back as it was read.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <vector>

namespace cad {

struct DxfTag {
    int code = 0;
    QByteArray codeLine;   ///< e.g. "  1\r\n"
    QByteArray valueLine;  ///< e.g. "Top\r\n"; the last line of a file may lack its ending
    int line = 0;          ///< line of the value in the file as read; 0 for a tag made since

    QByteArrayView value() const;       ///< the value line without its line ending
    QByteArrayView lineEnding() const;  ///< "\r\n", "\n" or empty
    QByteArrayView trimmed() const;     ///< the value without surrounding blanks
    bool is(int tagCode, QByteArrayView text) const { return code == tagCode && trimmed() == text; }
};

using DxfTags = std::vector<DxfTag>;

// One line of a byte buffer: [begin, contentEnd) is the text, [contentEnd, next) its ending.
struct LineSpan {
    qsizetype begin = 0;
    qsizetype contentEnd = 0;
    qsizetype next = 0;
};

// The line starting at `pos`; a line ends at "\n", an "\r" before it belongs to the ending.
LineSpan scanLine(QByteArrayView bytes, qsizetype pos);

QByteArrayView trimBlanks(QByteArrayView text);

// A group code line: digits, blanks around them allowed. nullopt when it is none.
std::optional<int> parseGroupCode(QByteArrayView line);

std::optional<int64_t> parseInteger(QByteArrayView value);
std::optional<double> parseReal(QByteArrayView value);
// A handle: 1 to 16 hex digits of either case.
std::optional<uint64_t> parseHandle(QByteArrayView value);

}  // namespace cad
