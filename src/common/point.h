#pragma once
// A point as the drawing and the CAD program's automation interface give it: x, y and z at
// indices 0 to 2. The one point type of every layer, so that nothing copies between types;
// standard C++ only, as the automation interface is.

#include <array>

using Point = std::array<double, 3>;
