#include "dxftag.h"

#include <charconv>
#include <cmath>

namespace cad {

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
