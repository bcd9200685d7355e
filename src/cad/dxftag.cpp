#include "dxftag.h"

#include <bit>
#include <charconv>
#include <cstring>
#include <cmath>

namespace cad {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

QByteArrayView DxfTag::value() const
{
    return QByteArrayView(valueLine).first(valueLine.size() - lineEnding().size());
}

QByteArrayView DxfTag::lineEnding() const
{
    if (valueLine.endsWith("\r\n"))
        return "\r\n";
    if (valueLine.endsWith('\n'))
        return "\n";
    return {};
}

QByteArrayView DxfTag::trimmed() const
{
    return trimBlanks(value());
}

namespace {

// Index of the first '\n' in [from, size), or size. DXF lines are mostly a few bytes
// long, so eight bytes are tested at a time (a word holds a newline when one of its bytes,
// XORed with '\n', is zero) rather than calling memchr for every line.
qsizetype findNewline(const char* data, qsizetype from, qsizetype size)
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

}  // namespace

LineSpan scanLine(QByteArrayView bytes, qsizetype pos)
{
    const char* data = bytes.data();
    const qsizetype size = bytes.size();
    const qsizetype newline = findNewline(data, pos, size);
    if (newline == size)
        return {pos, size, size};
    const qsizetype contentEnd = newline > pos && data[newline - 1] == '\r' ? newline - 1 : newline;
    return {pos, contentEnd, newline + 1};
}

QByteArrayView trimBlanks(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

std::optional<int> parseGroupCode(QByteArrayView line)
{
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

std::optional<int64_t> parseInteger(QByteArrayView value)
{
    QByteArrayView text = trimBlanks(value);
    if (text.startsWith('+'))
        text = text.sliced(1);
    int64_t result = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (text.isEmpty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return result;
}

std::optional<double> parseReal(QByteArrayView value)
{
    QByteArrayView text = trimBlanks(value);
    if (text.startsWith('+'))
        text = text.sliced(1);
    double result = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
    if (text.isEmpty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(result))
        return std::nullopt;
    return result;
}

std::optional<uint64_t> parseHandle(QByteArrayView value)
{
    const QByteArrayView text = trimBlanks(value);
    if (text.isEmpty() || text.size() > 16)
        return std::nullopt;
    uint64_t result = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result, 16);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return result;
}

}  // namespace cad
