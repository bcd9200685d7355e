/*
 * Gives a tag its bytes and turns the text of a value into numbers. A tag and its view find the
 * end of the value by the same test of the line ending. The parsers trim blanks, accept a value
 * only when it is used up whole, and return nullopt instead of throwing, so that the caller can
 * name the file and line.
 */
#include "dxftag.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace cad {

void DxfTag::share(const QByteArray& buffer, qsizetype codeBegin, qsizetype valueBegin, qsizetype valueEnd)
{
    buffer_ = buffer;
    codeBegin_ = codeBegin;
    valueBegin_ = valueBegin;
    valueEnd_ = valueEnd;
}

void DxfTag::setLines(QByteArrayView codeLine, QByteArrayView value, QByteArrayView lineEnding)
{
    // The parts may be views of this tag's own lines: they are copied before those go.
    QByteArray lines(codeLine.size() + value.size() + lineEnding.size(), Qt::Uninitialized);
    char* out = lines.data();
    for (QByteArrayView part : {codeLine, value, lineEnding}) {
        if (!part.isEmpty())
            out = std::copy(part.begin(), part.end(), out);
    }
    // With "  1\r\n", "Top" and "\r\n" the value line runs from 5 to 10, its ending included.
    share(lines, 0, codeLine.size(), lines.size());
}

QByteArrayView DxfTagView::value() const
{
    return valueLine.first(valueLine.size() - lineEnding().size());
}

QByteArrayView DxfTagView::lineEnding() const
{
    const qsizetype size = valueLine.size();
    if (size == 0 || valueLine[size - 1] != '\n')
        return {};
    return size >= 2 && valueLine[size - 2] == '\r' ? QByteArrayView("\r\n") : QByteArrayView("\n");
}

QByteArrayView DxfTagView::trimmed() const
{
    return trimBlanks(value());
}

std::optional<int64_t> parseInteger(QByteArrayView value)
{
    QByteArrayView text = trimBlanks(value);
    // std::from_chars takes a minus but no plus. It stops at the first character it cannot use, so
    // "12a" leaves `end` short and is refused, as is a number beyond 64 bits.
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
    // std::from_chars also reads "inf" and "nan"; isfinite keeps them out.
    if (text.isEmpty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(result))
        return std::nullopt;
    return result;
}

std::optional<uint64_t> parseHandle(QByteArrayView value)
{
    const QByteArrayView text = trimBlanks(value);
    // Sixteen hex digits fill 64 bits exactly, so no text that passes here can overflow.
    if (text.isEmpty() || text.size() > 16)
        return std::nullopt;
    uint64_t result = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result, 16);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return result;
}

}  // namespace cad
