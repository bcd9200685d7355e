#include "entityshape.h"

#include "dxf/dxferror.h"
#include "dxf/entitytags.h"
#include "dxf/ocs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace cad {

namespace {

struct Malformed { };

constexpr double kDegree = std::numbers::pi / 180;

// The entity's own tags in order: application groups (102 {...}) and extended data left out.
template <typename Visit> void visitData(const DxfTags& tags, Visit visit)
{
    const int limit = xdataBegin(tags);
    for (int i = 1; i < limit; ++i) {
        const DxfTag& tag = tags[size_t(i)];
        if (tag.code == 102 && tag.trimmed().startsWith('{')) {
            while (++i < limit && !tags[size_t(i)].is(102, "}")) { }
            continue;
        }
        visit(tag);
    }
}

template <typename Tag> double realValue(const Tag& tag)
{
    const std::optional<double> value = parseReal(tag.value());
    if (!value)
        throw Malformed{};
    return *value;
}

// The values of the tags at `at`, an index of `tags` or -1 for none.
template <typename Tags> double realAt(const Tags& tags, int at, double fallback)
{
    return at < 0 ? fallback : realValue(tags[size_t(at)]);
}

template <typename Tags> int integerAt(const Tags& tags, int at)
{
    if (at < 0)
        return 0;
    const std::optional<int64_t> value = parseInteger(tags[size_t(at)].value());
    if (!value)
        throw Malformed{};
    return int(*value);
}

double real(const DxfTags& tags, int code, double fallback)
{
    return realAt(tags, findDataTag(tags, code), fallback);
}

int integer(const DxfTags& tags, int code)
{
    return integerAt(tags, findDataTag(tags, code));
}

Point point(const DxfTags& tags, int base, const Point& fallback = {0, 0, 0})
{
    if (findDataTag(tags, base) < 0)
        return fallback;
    return {real(tags, base, 0), real(tags, base + 10, 0), real(tags, base + 20, 0)};
}

Ocs ocsOf(const DxfTags& tags)
{
    return Ocs(point(tags, 210, {0, 0, 1}));
}

QPointF worldXY(const Ocs& ocs, const Point& p)
{
    const Point world = ocs.toWorld(p);
    return {world[0], world[1]};
}

// The plane of an entity whose points are in its object coordinate system at `elevation`.
PlaneMap planeOf(const Ocs& ocs, double elevation)
{
    return {worldXY(ocs, {0, 0, elevation}), worldXY(ocs, {1, 0, 0}), worldXY(ocs, {0, 1, 0})};
}

Outline line(const DxfTags& tags)
{
    const Point from = point(tags, 10);
    const Point to = point(tags, 11);
    return {{{from[0], from[1], 0}, {to[0], to[1], 0}}, false, {}};
}

Outline circle(const DxfTags& tags)
{
    const Point center = point(tags, 10);
    const double radius = real(tags, 40, 0);
    if (!(radius > 0))
        throw Malformed{};
    // Two half circles.
    return {{{center[0] + radius, center[1], 1}, {center[0] - radius, center[1], 1}},
            true,
            planeOf(ocsOf(tags), center[2])};
}

Outline arc(const DxfTags& tags)
{
    const Point center = point(tags, 10);
    const double radius = real(tags, 40, 0);
    if (!(radius > 0))
        throw Malformed{};
    const double start = real(tags, 50, 0);
    double sweep = std::fmod(real(tags, 51, 0) - start, 360.0);
    if (sweep <= 0)
        sweep += 360;
    // Pieces of at most a half circle keep the bulges finite.
    const int pieces = sweep > 180 ? 2 : 1;
    const double piece = sweep / pieces;
    Outline outline{{}, false, planeOf(ocsOf(tags), center[2])};
    for (int k = 0; k <= pieces; ++k) {
        const double angle = (start + k * piece) * kDegree;
        outline.points.push_back({center[0] + radius * std::cos(angle), center[1] + radius * std::sin(angle),
                                  k < pieces ? std::tan(piece * kDegree / 4) : 0});
    }
    return outline;
}

Outline lightweightPolyline(const DxfTags& tags)
{
    Outline outline{{}, (integer(tags, 70) & 1) != 0, planeOf(ocsOf(tags), real(tags, 38, 0))};
    visitData(tags, [&](const DxfTag& tag) {
        if (tag.code == 10)
            outline.points.push_back({realValue(tag), 0, 0});
        else if (tag.code == 20 && !outline.points.empty())
            outline.points.back().y = realValue(tag);
        else if (tag.code == 42 && !outline.points.empty())
            outline.points.back().bulge = realValue(tag);
    });
    return outline;
}

// A 2-D polyline in its object coordinate system, or a 3-D one in world coordinates
// (drawn without bulges); meshes and polyface meshes are not drawn.
Outline polyline(const DxfTags& tags, const std::vector<DxfTags>& followers)
{
    const int flags = integer(tags, 70);
    if (flags & (16 | 64))
        throw Malformed{};
    const bool threeD = (flags & 8) != 0;
    Outline outline{{}, (flags & 1) != 0, threeD ? PlaneMap{} : planeOf(ocsOf(tags), point(tags, 10)[2])};
    for (const DxfTags& vertex : followers) {
        if (vertex.empty() || vertex.front().trimmed() != "VERTEX" || (integer(vertex, 70) & 16))
            continue;  // SEQEND, or a spline frame control point
        const Point at = point(vertex, 10);
        outline.points.push_back({at[0], at[1], threeD ? 0 : real(vertex, 42, 0)});
    }
    return outline;
}

TextShape text(const DxfDocument& document, EntityId id, const DxfTagViews& tags)
{
    // Every value the shape needs, found in one pass: a drawing may hold a hundred
    // thousand texts, all read when it opens.
    static constexpr std::array kCodes{40, 41, 51, 71, 10, 20, 30, 11, 21, 31, 50, 210, 220, 230};
    std::array<int, kCodes.size()> found{};
    findDataTags(tags, kCodes, found);
    const auto at = [&](int code) { return found[size_t(std::ranges::find(kCodes, code) - kCodes.begin())]; };
    const auto realOf = [&](int code, double fallback) { return realAt(tags, at(code), fallback); };
    const auto pointOf = [&](int base, const Point& fallback) -> Point {
        if (at(base) < 0)
            return fallback;
        return {realOf(base, 0), realOf(base + 10, 0), realOf(base + 20, 0)};
    };

    const TextProperties properties = document.text(id);
    TextShape shape;
    shape.string = properties.string;
    shape.height = realOf(40, 0);
    if (!(shape.height > 0))
        throw Malformed{};
    const double widthFactor = realOf(41, 1);
    shape.widthFactor = widthFactor > 0 ? widthFactor : 1;
    shape.oblique = realOf(51, 0);
    const int generation = integerAt(tags, at(71));
    shape.backward = (generation & 2) != 0;
    shape.upsideDown = (generation & 4) != 0;
    if (properties.alignment) {  // unknown justifications are drawn as left ones
        shape.horizontal = properties.justification.horizontal;
        shape.vertical = shape.horizontal >= 3 ? 0 : properties.justification.vertical;
    }

    const Point first = pointOf(10, {0, 0, 0});
    const Point second = pointOf(11, first);
    const bool spanned = shape.horizontal == 3 || shape.horizontal == 5;
    const bool left = shape.horizontal == 0 && shape.vertical == 0;
    double angle = realOf(50, 0) * kDegree;
    if (spanned) {
        const double dx = second[0] - first[0];
        const double dy = second[1] - first[1];
        shape.span = std::hypot(dx, dy);
        if (shape.span > 0)
            angle = std::atan2(dy, dx);
    }
    const Ocs ocs(pointOf(210, {0, 0, 1}));
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    shape.plane = {worldXY(ocs, left || spanned ? first : second), worldXY(ocs, {c, s, 0}), worldXY(ocs, {-s, c, 0})};
    return shape;
}

}  // namespace

std::optional<EntityShape> readShape(const DxfDocument& document, EntityId id)
{
    try {
        if (document.isText(id))
            return text(document, id, document.tagViews(id));
        const QByteArray type = document.type(id);
        const DxfTags tags = document.tags(id);
        if (type == "LINE")
            return line(tags);
        if (type == "CIRCLE")
            return circle(tags);
        if (type == "ARC")
            return arc(tags);
        if (type == "LWPOLYLINE")
            return lightweightPolyline(tags);
        if (type == "POLYLINE")
            return polyline(tags, document.followers(id));
    } catch (const Malformed&) {
    } catch (const DxfError&) {
    }
    return std::nullopt;
}

BulgeArc bulgeArc(QPointF from, QPointF to, double bulge)
{
    const QPointF chord = to - from;
    const QPointF normal(-chord.y(), chord.x());  // to the left of the chord
    const QPointF center = (from + to) / 2 + normal * ((1 - bulge * bulge) / (4 * bulge));
    const QPointF radius = from - center;
    return {center, std::hypot(radius.x(), radius.y()), std::atan2(radius.y(), radius.x()), 4 * std::atan(bulge)};
}

}  // namespace cad
