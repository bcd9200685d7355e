#pragma once
// The object coordinate system of a planar entity, from its extrusion (210/220/230) by
// the arbitrary axis algorithm. DXF stores text points in it; the host hands out world
// coordinates. With the default extrusion (0,0,1) both are the same and no arithmetic
// touches the numbers.

#include "common/point.h"

namespace cad {

class Ocs {
public:
    explicit Ocs(const Point& extrusion = {0, 0, 1});

    Point toWorld(const Point& point) const;
    Point fromWorld(const Point& point) const;

private:
    bool world_ = true;
    Point ax_{1, 0, 0};
    Point ay_{0, 1, 0};
    Point az_{0, 0, 1};
};

}  // namespace cad
