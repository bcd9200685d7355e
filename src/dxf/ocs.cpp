/*
 * Builds three perpendicular unit axes from an extrusion and converts points with them. toWorld
 * sums the axes weighted by the coordinates; fromWorld takes dot products, which undoes that
 * because the axes are orthonormal.
 */
#include "ocs.h"

#include <cmath>

namespace cad {

namespace {

Point cross(const Point& a, const Point& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Point unit(const Point& v)
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return {v[0] / length, v[1] / length, v[2] / length};
}

double dot(const Point& a, const Point& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace

Ocs::Ocs(const Point& extrusion)
{
    const double length = std::sqrt(dot(extrusion, extrusion));
    // An extrusion along +Z of whatever length, say (0,0,5), keeps world_ set, so points pass
    // through unrounded.
    if (length == 0 || (extrusion[0] == 0 && extrusion[1] == 0 && extrusion[2] > 0))
        return;  // a zero extrusion is invalid; treat it as the default
    world_ = false;
    az_ = unit(extrusion);
    constexpr double kLimit = 1.0 / 64;
    // Crossing Z with a nearly parallel normal would give a vanishing vector, so Y steps in:
    // (0,0,-1) yields ax_ (-1,0,0), ay_ (0,1,0).
    const Point reference = std::abs(az_[0]) < kLimit && std::abs(az_[1]) < kLimit ? Point{0, 1, 0} : Point{0, 0, 1};
    ax_ = unit(cross(reference, az_));
    ay_ = unit(cross(az_, ax_));
}

Point Ocs::toWorld(const Point& p) const
{
    if (world_)
        return p;
    return {p[0] * ax_[0] + p[1] * ay_[0] + p[2] * az_[0], p[0] * ax_[1] + p[1] * ay_[1] + p[2] * az_[1],
            p[0] * ax_[2] + p[1] * ay_[2] + p[2] * az_[2]};
}

Point Ocs::fromWorld(const Point& p) const
{
    if (world_)
        return p;
    return {dot(p, ax_), dot(p, ay_), dot(p, az_)};
}

}  // namespace cad
