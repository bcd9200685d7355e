#pragma once
// What the drawing window draws of an entity, read from its tags. Outlines (LINE,
// LWPOLYLINE, POLYLINE, CIRCLE, ARC) are points with bulges in the entity's own plane;
// a TEXT is its string with the size and placement of its run. Both come with the map
// from their plane onto the world XY plane, which the view looks down on. Pure data:
// the window lays texts out with its own fonts.

#include "dxf/dxfdocument.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

namespace cad {

// A point of an entity's plane is drawn at origin + x·axisX + y·axisY (world XY; the
// world Z is dropped). Mirrored planes (extrusion 0,0,−1) have axes of opposite turn.
struct PlaneMap {
    QPointF origin;
    QPointF axisX{1, 0};
    QPointF axisY{0, 1};

    QPointF map(QPointF point) const { return origin + point.x() * axisX + point.y() * axisY; }
    bool operator==(const PlaneMap&) const = default;
};

struct PlanarPoint {
    double x = 0;
    double y = 0;
    double bulge = 0;  ///< of the segment to the next point: tan(sweep / 4), positive counter-clockwise
    bool operator==(const PlanarPoint&) const = default;
};

struct Outline {
    std::vector<PlanarPoint> points;
    bool closed = false;
    PlaneMap plane;
    bool operator==(const Outline&) const = default;
};

struct TextShape {
    QString string;
    double height = 0;
    double widthFactor = 1;   ///< group 41
    double oblique = 0;       ///< group 51, degrees
    bool backward = false;    ///< group 71 bit 2
    bool upsideDown = false;  ///< group 71 bit 4
    int horizontal = 0;       ///< group 72: 0 left, 1 center, 2 right, 3 aligned, 4 middle, 5 fit
    int vertical = 0;         ///< group 73: 0 baseline, 1 bottom, 2 middle, 3 top (0 for 72 of 3..5)
    // Origin: the anchor the justification names (the insertion point for left, aligned
    // and fit texts, the alignment point otherwise); axisX along the baseline, axisY up.
    PlaneMap plane;
    double span = 0;  ///< aligned and fit texts: the baseline's length from 10 to 11
    bool operator==(const TextShape&) const = default;
};

using EntityShape = std::variant<Outline, TextShape>;

// The shape of a drawn entity; nullopt for other types and for malformed or degenerate
// entities (a window shows what it can rather than failing on one entity).
std::optional<EntityShape> readShape(const DxfDocument& document, EntityId id);

// The circular arc of a bulged segment; angles in radians, sweep positive counter-clockwise.
struct BulgeArc {
    QPointF center;
    double radius = 0;
    double startAngle = 0;
    double sweep = 0;
};
BulgeArc bulgeArc(QPointF from, QPointF to, double bulge);

}  // namespace cad
