/*
 * Reads the properties of a TEXT from its tags and edits those tags in place. Points are stored in
 * the coordinate system given by the text's extrusion, so reading converts them to world
 * coordinates and the setters convert back before they compare or write. Each setter returns false
 * and leaves the tags alone when nothing would change, so that untouched lines keep their
 * spelling. Inserting or erasing a tag shifts the indexes after it, which is why the setters look
 * positions up again once they have begun to edit.
 */
#include "dxftext.h"

#include "dxferror.h"
#include "entitytags.h"

#include <array>
#include <cmath>

namespace cad {

namespace {

const QByteArrayView kTextMarker = "AcDbText";

// The helpers below read DxfTags and DxfTagViews alike.
template <typename Tags> double realAt(const Tags& tags, int index, const TextFormat& format)
{
    // `index` has to be a found one: unlike integerAt(), this has no default for -1.
    const auto& tag = tags[size_t(index)];
    const std::optional<double> value = parseReal(tag.value());
    if (!value)
        throw DxfError(
            format.fileName, tag.line,
            QStringLiteral("グループ %1 の値「%2」は数値ではありません。").arg(tag.code).arg(excerpt(tag.value())));
    return *value;
}

// Where the values a text is read from stand among its tags (-1: missing), found in one
// pass over them: a list reads hundreds of thousands of texts.
struct ReadFrom {
    int string;
    int layer;
    int horizontal;                ///< 72
    int vertical;                  ///< 73
    std::array<int, 3> first;      ///< 10, 20, 30
    std::array<int, 3> second;     ///< 11, 21, 31
    std::array<int, 3> extrusion;  ///< 210, 220, 230
};

template <typename Tags> ReadFrom readFrom(const Tags& tags)
{
    // The order here fixes the order of `at`, and the return statement below picks by position:
    // slot 4 is group 10, slot 10 is group 210. A code added in the middle shifts all the slots
    // after it.
    static constexpr std::array kCodes{1, 8, 72, 73, 10, 20, 30, 11, 21, 31, 210, 220, 230};
    std::array<int, kCodes.size()> at;
    findDataTags(tags, kCodes, at);
    return {at[0], at[1], at[2], at[3], {at[4], at[5], at[6]}, {at[7], at[8], at[9]}, {at[10], at[11], at[12]}};
}

template <typename Tags> int integerAt(const Tags& tags, int index, const TextFormat& format)
{
    // A missing 72 or 73 means 0, the default of both groups.
    if (index < 0)
        return 0;
    const auto& tag = tags[size_t(index)];
    const std::optional<int64_t> value = parseInteger(tag.value());
    if (!value || *value < -32768 || *value > 32767)
        throw DxfError(
            format.fileName, tag.line,
            QStringLiteral("グループ %1 の値「%2」は整数ではありません。").arg(tag.code).arg(excerpt(tag.value())));
    return int(*value);
}

// A point stored in groups base, base + 10, base + 20 (at those indexes); a missing
// coordinate is 0, a missing first one no point.
template <typename Tags>
std::optional<Point> pointAt(const Tags& tags, const std::array<int, 3>& at, const TextFormat& format)
{
    // The first coordinate decides: with 10 missing, 20 and 30 are not even parsed.
    if (at[0] < 0)
        return std::nullopt;
    Point point{};
    for (int axis = 0; axis < 3; ++axis) {
        if (at[size_t(axis)] >= 0)
            point[size_t(axis)] = realAt(tags, at[size_t(axis)], format);
    }
    return point;
}

template <typename Tags> Ocs ocsOf(const Tags& tags, const ReadFrom& at, const TextFormat& format)
{
    // Without an extrusion the normal is the Z axis.
    return Ocs(pointAt(tags, at.extrusion, format).value_or(Point{0, 0, 1}));
}

template <typename Tags> Justification justificationIn(const Tags& tags, const ReadFrom& at, const TextFormat& format)
{
    return {integerAt(tags, at.horizontal, format), integerAt(tags, at.vertical, format)};
}

// Where a tag of the first AcDbText subclass goes when it is missing: before the second
// marker, else before the extended data.
int firstSubclassEnd(const DxfTags& tags)
{
    // Occurrences count from 0, so 1 asks for the second marker.
    const int second = findMarker(tags, kTextMarker, 1);
    return second >= 0 ? second : xdataBegin(tags);
}

void setPoint(DxfTags& tags, int base, const Point& point, const TextFormat& format)
{
    int previous = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const int code = base + 10 * axis;
        const double value = point[size_t(axis)];
        const int index = findDataTag(tags, code);
        if (index >= 0) {
            // Compared as numbers, so "10.000" stays as written when the coordinate is still 10.
            if (realAt(tags, index, format) != value)
                setTagValue(tags[size_t(index)], formatReal(value));
            previous = index;
        } else if (axis < 2 || value != 0) {  // a flat file keeps its points flat while z is 0
            // A missing coordinate goes right after the one before it, so that 10, 20 and 30 stay
            // together and in order. Only when none precedes it does it go to the end of the first
            // subclass.
            const int at = previous >= 0 ? previous + 1 : firstSubclassEnd(tags);
            tags.insert(tags.begin() + at, makeTag(code, formatReal(value), format.style));
            previous = at;
        }
    }
}

void setInteger(DxfTags& tags, int code, int value, int insertAt, const TextFormat& format)
{
    const int index = findDataTag(tags, code);
    // `insertAt` counts only when the tag is missing, and then a 0 is not written, since
    // integerAt() reads a missing tag as 0.
    if (index >= 0)
        setTagValue(tags[size_t(index)], formatInteger(code, value, format.style, &tags[size_t(index)]));
    else if (value != 0)
        tags.insert(tags.begin() + insertAt, makeTag(code, formatInteger(code, value, format.style), format.style));
}

// Where 73 goes when it is missing: after the second AcDbText marker, which an R13+
// text gets when it lacks it; a text without markers takes it before its extended data.
int verticalInsertionPoint(DxfTags& tags, const TextFormat& format)
{
    const int second = findMarker(tags, kTextMarker, 1);
    if (second >= 0)
        return second + 1;
    const int end = xdataBegin(tags);
    if (format.subclassMarkers && findMarker(tags, kTextMarker, 0) >= 0) {
        // This changes the tags although the caller only asks for a position: indexes from `end`
        // on that were taken before the call are off by one. The returned place is just behind the
        // new marker.
        tags.insert(tags.begin() + end, makeTag(100, kTextMarker, format.style));
        return end + 1;
    }
    return end;
}

void requireFinite(const Point& point, const TextFormat& format)
{
    // formatReal() would otherwise write text that parseReal() refuses when the file is read
    // again.
    for (double value : point) {
        if (!std::isfinite(value))
            throw DxfError(format.fileName, 0, QStringLiteral("有限でない座標には TEXT を配置できません。"));
    }
}

Point operator-(const Point& a, const Point& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Point operator+(const Point& a, const Point& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

template <typename Tags> TextProperties readTextFrom(const Tags& tags, const TextFormat& format)
{
    TextProperties text;
    const ReadFrom at = readFrom(tags);
    if (at.string >= 0)
        text.string = format.codec.decode(tags[size_t(at.string)].value());
    // The layer name is trimmed but the string above is not, as blanks at its ends belong to the
    // text.
    text.layer = at.layer >= 0 ? format.codec.decode(tags[size_t(at.layer)].trimmed()) : QStringLiteral("0");
    text.justification = justificationIn(tags, at, format);
    text.alignment = alignmentOf(text.justification);
    const Ocs ocs = ocsOf(tags, at, format);
    const Point first = pointAt(tags, at.first, format).value_or(Point{});
    text.insertion = ocs.toWorld(first);
    // Without a group 11 the alignment point falls back to the insertion point.
    text.alignmentPoint = ocs.toWorld(pointAt(tags, at.second, format).value_or(first));
    return text;
}

}  // namespace

TextProperties readText(const DxfTags& tags, const TextFormat& format)
{
    return readTextFrom(tags, format);
}

TextProperties readText(const DxfTagViews& tags, const TextFormat& format)
{
    return readTextFrom(tags, format);
}

bool setTextString(DxfTags& tags, QStringView text, const TextFormat& format)
{
    const int index = findDataTag(tags, 1);
    // A text without a string tag reads as empty, so that is what it holds.
    const QString current = index >= 0 ? format.codec.decode(tags[size_t(index)].value()) : QString();
    if (current == text)
        return false;
    const QByteArray bytes = format.codec.encode(text);
    // The limit is on encoded bytes, not characters, and is checked before any tag changes, so a
    // refused string leaves the text as it was.
    if (bytes.size() > format.maxStringBytes)
        throw DxfError(format.fileName, 0,
                       QStringLiteral("文字列が %1 バイトあります。この図面のバージョンでは %2 バイトまでです。")
                           .arg(bytes.size())
                           .arg(format.maxStringBytes));
    if (index >= 0)
        setTagValue(tags[size_t(index)], bytes);
    else
        tags.insert(tags.begin() + firstSubclassEnd(tags), makeTag(1, bytes, format.style));
    return true;
}

bool setTextAlignment(DxfTags& tags, int alignment, const TextFormat& format)
{
    const std::optional<Justification> wanted = justificationOf(alignment);
    if (!wanted)
        throw DxfError(format.fileName, 0,
                       QStringLiteral("位置合わせ %1 は 0～14 のいずれでもありません。").arg(alignment));
    // `current` is empty when 72 and 73 form no known alignment; it then equals no wanted value
    // and the edit goes on.
    const std::optional<int> current = alignmentOf(justificationIn(tags, readFrom(tags), format));
    if (current == alignment)
        return false;
    if (alignment == 0) {
        // Each code is looked up afresh, because the erase before it has moved the tags behind it.
        for (int code : {11, 21, 31}) {
            const int index = findDataTag(tags, code);
            if (index >= 0)
                tags.erase(tags.begin() + index);
        }
    } else if (current == 0 || findDataTag(tags, 11) < 0) {
        // The alignment point starts where the text stands: the numbers of group 10 as written.
        int previous = -1;
        // Reached when the text had alignment 0 or has no group 11; a change between two other
        // alignments keeps the alignment point it has. A text without 30 gets no 31 inserted.
        for (int axis = 0; axis < 3; ++axis) {
            const int source = findDataTag(tags, 10 + 10 * axis);
            if (source < 0 && axis == 2)
                break;
            // The text is copied rather than parsed and formatted, so both points are spelled
            // alike. A missing 10 or 20 counts as 0, as in pointAt().
            const QByteArray value = source >= 0 ? tags[size_t(source)].trimmed().toByteArray() : QByteArray("0.0");
            const int code = 11 + 10 * axis;
            const int index = findDataTag(tags, code);
            if (index >= 0) {
                setTagValue(tags[size_t(index)], value);
                previous = index;
            } else {
                const int at = previous >= 0 ? previous + 1 : firstSubclassEnd(tags);
                tags.insert(tags.begin() + at, makeTag(code, value, format.style));
                previous = at;
            }
        }
    }
    // The position is worked out only now, after the tags of the alignment point have come or
    // gone.
    setInteger(tags, 72, wanted->horizontal, firstSubclassEnd(tags), format);
    // The test comes first because verticalInsertionPoint() may add a marker, which a text that
    // needs no 73 should not get.
    if (findDataTag(tags, 73) >= 0 || wanted->vertical != 0)
        setInteger(tags, 73, wanted->vertical, verticalInsertionPoint(tags, format), format);
    return true;
}

bool setTextInsertionPoint(DxfTags& tags, const Point& world, const TextFormat& format, PointMove move)
{
    requireFinite(world, format);
    const ReadFrom at = readFrom(tags);
    const Ocs ocs = ocsOf(tags, at, format);
    const Point first = pointAt(tags, at.first, format).value_or(Point{});
    const Point target = ocs.fromWorld(world);
    // A text without group 10 reads as standing at the origin, yet a move to the origin still has
    // to write the point.
    if (target == first && at.first[0] >= 0)
        return false;
    // The alignment point shifts by the same amount: from (0, 0) to (2, 3), an alignment point at
    // (5, 0) goes to (7, 3). `first` and `second` are values read before the edit, so the order of
    // the two writes does not matter.
    if (const std::optional<Point> second = pointAt(tags, at.second, format); second && move == PointMove::WholeText)
        setPoint(tags, 11, *second + (target - first), format);
    setPoint(tags, 10, target, format);
    return true;
}

bool setTextAlignmentPoint(DxfTags& tags, const Point& world, const TextFormat& format, PointMove move)
{
    requireFinite(world, format);
    const ReadFrom at = readFrom(tags);
    // Alignment 0 has no alignment point to move; setTextAlignment() removes its groups.
    if (alignmentOf(justificationIn(tags, at, format)) == 0)
        return false;
    const Ocs ocs = ocsOf(tags, at, format);
    const Point first = pointAt(tags, at.first, format).value_or(Point{});
    const std::optional<Point> second = pointAt(tags, at.second, format);
    const Point target = ocs.fromWorld(world);
    if (second && target == *second)
        return false;
    // Without an alignment point the shift is measured from the insertion point, which then lands
    // on `target` itself. With one at (5, 0) and a target of (6, 2), an insertion point at (1, 1)
    // goes to (2, 3).
    if (move == PointMove::WholeText)
        setPoint(tags, 10, first + (target - second.value_or(first)), format);
    setPoint(tags, 11, target, format);
    return true;
}

}  // namespace cad
