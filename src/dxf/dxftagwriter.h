#pragma once
// Formatting of tags that an edit makes or changes, in the style of the file they go
// into: group codes right-aligned to three places or not, integers right-aligned
// (AutoCAD's habit) or not, and the file's dominant line ending.

#include "dxftag.h"

namespace cad {

struct DxfStyle {
    bool padCodes = true;      ///< "  1" rather than "1"
    bool padIntegers = false;  ///< "     2" rather than "2"
    QByteArray lineEnding = "\n";
};

// A new tag; `line` stays 0.
DxfTag makeTag(int code, QByteArrayView value, const DxfStyle& style);

// The tag with another value; its code line and line ending stay as they were.
void setTagValue(DxfTag& tag, QByteArrayView value);

// Shortest text that reads back as the same double, always with a point or an exponent.
QByteArray formatReal(double value);

// An integer for a tag of `code`: right-aligned to the width of the value it replaces
// when that one was, to AutoCAD's width when the file pads integers, else plain.
QByteArray formatInteger(int code, int64_t value, const DxfStyle& style, const DxfTag* replaced = nullptr);

// A handle written like `like` (another handle of the file): its letter case, and its
// width when it has leading zeros. `lowerCase` decides when `like` has no letters.
QByteArray formatHandle(uint64_t handle, QByteArrayView like, bool lowerCase);

}  // namespace cad
