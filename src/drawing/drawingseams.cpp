/*
 * Turns a selection filter's parallel lists of codes and values into normalised entity type names,
 * then tests entities against them.
 */
#include "drawingseams.h"

#include <QString>

#include <algorithm>

namespace cad {

PickFilter::PickFilter(const std::vector<int16_t>& codes, const std::vector<std::u16string>& values)
{
    if (codes.size() != values.size())
        throw host::HostError(QStringLiteral("選択フィルタのコードと値の数が合っていません。").toStdString());
    for (size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] != 0)
            throw host::HostError(QStringLiteral("グループコード %1 による選択フィルタには対応していません。")
                                      .arg(codes[i])
                                      .toStdString());
        // Trimmed and upper-cased, so " text " is kept as "TEXT"; the comparison in accepts is
        // exact.
        types_.push_back(QString::fromStdU16String(values[i]).trimmed().toUpper().toLatin1());
    }
}

bool PickFilter::accepts(const DxfDocument& document, EntityId id) const
{
    if (!document.contains(id))
        return false;
    const QByteArray type = document.type(id);
    // An entity has one type, so a filter holding both "TEXT" and "LINE" accepts nothing, while an
    // empty one accepts every entity in the document.
    return std::all_of(types_.begin(), types_.end(), [&](const QByteArray& wanted) { return wanted == type; });
}

}  // namespace cad
