#pragma once
// The drawing version of $ACADVER as a number: "AC1015" -> 1015.

#include <QByteArrayView>

namespace cad {

constexpr int kVersionR12 = 1009;
constexpr int kVersionR13 = 1012;    ///< subclass markers from here on
constexpr int kVersionR2000 = 1015;  ///< 2049-byte strings from here on
constexpr int kVersionR2007 = 1021;  ///< UTF-8 from here on

// R12 when the header or the variable is missing or the version older.
int dxfVersion(QByteArrayView acadVersion);

}  // namespace cad
