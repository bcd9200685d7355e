#pragma once
// The object coordinate system of a planar entity, from its extrusion (210/220/230) by
// the arbitrary axis algorithm. DXF stores text points in it; the host hands out world
// coordinates. With the default extrusion (0,0,1) both are the same and no arithmetic
// touches the numbers.

#include <array>

namespace cad {

using Point3 = std::array<double, 3>;

class Ocs {
public:
    explicit Ocs(const Point3& extrusion = {0, 0, 1});

    Point3 toWorld(const Point3& point) const;
    Point3 fromWorld(const Point3& point) const;

private:
    bool world_ = true;
    Point3 ax_{1, 0, 0};
    Point3 ay_{0, 1, 0};
    Point3 az_{0, 0, 1};
};

}  // namespace cad
