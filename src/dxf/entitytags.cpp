#include "entitytags.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace cad {

template <typename Tags> int xdataBegin(const Tags& tags)
{
    for (int i = 1; i < int(tags.size()); ++i) {
        if (tags[size_t(i)].code == 1001)
            return i;
    }
    return int(tags.size());
}

template int xdataBegin(const DxfTags&);

namespace {

template <typename Tag> bool opensGroup(const Tag& tag)
{
    return tag.code == 102 && tag.trimmed().startsWith('{');
}

template <typename Tag> bool closesGroup(const Tag& tag)
{
    return tag.code == 102 && tag.trimmed() == "}";
}

// Index past the application group opened at `at` (its closing brace included).
template <typename Tags> int groupEnd(const Tags& tags, int at, int limit)
{
    for (int i = at + 1; i < limit; ++i) {
        if (closesGroup(tags[size_t(i)]))
            return i + 1;
    }
    return limit;
}

// Index of the first subclass marker (100) outside an application group, or `limit`:
// application groups stand only before it, and a 102 after it is the record's own data
// (AutoCAD's XRECORDs hold "102 {ATTRRECORD" ... "102 ATTRRECORD}" there).
template <typename Tags> int subclassBegin(const Tags& tags, int limit)
{
    for (int i = 1; i < limit;) {
        if (opensGroup(tags[size_t(i)]))
            i = groupEnd(tags, i, limit);
        else if (tags[size_t(i)].code == 100)
            return i;
        else
            ++i;
    }
    return limit;
}

// The index of the first of the entity's own tags from `from` for which `stop` is true; -1
// when there is none.
template <typename Tags, typename Stop> int scanDataTags(const Tags& tags, int from, Stop stop)
{
    const int limit = xdataBegin(tags);
    const int groupsEnd = subclassBegin(tags, limit);
    for (int i = std::max(from, 1); i < limit;) {
        const auto& tag = tags[size_t(i)];
        if (i < groupsEnd && opensGroup(tag)) {
            i = groupEnd(tags, i, limit);
            continue;
        }
        if (stop(tag, i))
            return i;
        ++i;
    }
    return -1;
}

}  // namespace

template <typename Tags> int findDataTag(const Tags& tags, int code, int from)
{
    return scanDataTags(tags, from, [code](const auto& tag, int) { return tag.code == code; });
}

template int findDataTag(const DxfTags&, int, int);
template int findDataTag(const DxfTagViews&, int, int);

template <typename Tags> void findDataTags(const Tags& tags, std::span<const int> codes, std::span<int> found)
{
    std::fill(found.begin(), found.end(), -1);
    // An entity's own values have codes below 256 but for a few: those are looked up in a
    // table rather than among the codes asked for, as every text of a drawing is read so.
    constexpr uint8_t kNone = 0xff;
    Q_ASSERT(codes.size() < kNone);
    std::array<uint8_t, 256> slotOf;
    slotOf.fill(kNone);
    for (size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] >= 0 && codes[i] < int(slotOf.size()))
            slotOf[size_t(codes[i])] = uint8_t(i);
    }
    scanDataTags(tags, 1, [&](const auto& tag, int index) {
        size_t slot = kNone;
        if (tag.code >= 0 && tag.code < int(slotOf.size())) {
            slot = slotOf[size_t(tag.code)];
        } else {
            const auto code = std::find(codes.begin(), codes.end(), tag.code);
            if (code != codes.end())
                slot = size_t(code - codes.begin());
        }
        if (slot != kNone && found[slot] < 0)
            found[slot] = index;
        return false;
    });
}

template void findDataTags(const DxfTags&, std::span<const int>, std::span<int>);
template void findDataTags(const DxfTagViews&, std::span<const int>, std::span<int>);

int findMarker(const DxfTags& tags, QByteArrayView marker, int nth)
{
    for (int i = findDataTag(tags, 100); i >= 0; i = findDataTag(tags, 100, i + 1)) {
        if (tags[size_t(i)].trimmed() == marker && nth-- == 0)
            return i;
    }
    return -1;
}

std::vector<QByteArray> appGroupValues(const DxfTags& tags, QByteArrayView name, int code)
{
    std::vector<QByteArray> values;
    const int limit = subclassBegin(tags, xdataBegin(tags));
    for (int i = 1; i < limit; ++i) {
        if (!tags[size_t(i)].is(102, name))
            continue;
        const int end = groupEnd(tags, i, limit);
        for (int j = i + 1; j < end; ++j) {
            if (tags[size_t(j)].code == code)
                values.push_back(tags[size_t(j)].trimmed().toByteArray());
        }
        i = end - 1;
    }
    return values;
}

bool removeAppGroup(DxfTags& tags, QByteArrayView name)
{
    const int limit = subclassBegin(tags, xdataBegin(tags));
    for (int i = 1; i < limit; ++i) {
        if (tags[size_t(i)].is(102, name)) {
            tags.erase(tags.begin() + i, tags.begin() + groupEnd(tags, i, limit));
            return true;
        }
    }
    return false;
}

}  // namespace cad
