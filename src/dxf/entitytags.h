#pragma once
// Where things are among the tags of one entity or object: its own data, the
// application groups (102 {NAME ... 102 }, only before the first subclass marker 100)
// and the extended data (from the first 1001).
// Group codes mean different things inside those, so lookups of the entity's own
// values skip them. No order among the entity's own tags is assumed.

#include "dxftag.h"

#include <span>

namespace cad {

// Index of the first tag of extended data (XDATA), or the tag count.
template <typename Tags> int xdataBegin(const Tags& tags);

// Index of the first tag of `code` among the entity's own tags from `from`; -1 when none.
// For DxfTags and DxfTagViews.
template <typename Tags> int findDataTag(const Tags& tags, int code, int from = 1);

// The first tag of each of `codes` among the entity's own tags, as findDataTag finds them,
// in one pass: `found[i]` for `codes[i]` (distinct codes), -1 when none. For DxfTags and
// DxfTagViews.
template <typename Tags> void findDataTags(const Tags& tags, std::span<const int> codes, std::span<int> found);

// Index of the n-th (0-based) subclass marker 100 of value `marker`; -1 when none.
int findMarker(const DxfTags& tags, QByteArrayView marker, int nth);

// Values of tags of `code` inside the application group `name` ("{ACAD_REACTORS").
std::vector<QByteArray> appGroupValues(const DxfTags& tags, QByteArrayView name, int code);

// Removes the application group `name` with its braces; false when there is none.
bool removeAppGroup(DxfTags& tags, QByteArrayView name);

}  // namespace cad
