#include "textalignment.h"

#include <array>

namespace cad {

namespace {

// Index: alignment code.
constexpr std::array<Justification, 15> kTable = {{
    {0, 0},
    {1, 0},
    {2, 0},
    {3, 0},
    {4, 0},
    {5, 0},  // left, center, right, aligned, middle, fit
    {0, 3},
    {1, 3},
    {2, 3},  // top left, center, right
    {0, 2},
    {1, 2},
    {2, 2},  // middle left, center, right
    {0, 1},
    {1, 1},
    {2, 1},  // bottom left, center, right
}};

}  // namespace

std::optional<int> alignmentOf(Justification justification)
{
    if (justification.horizontal >= 3 && justification.horizontal <= 5)
        justification.vertical = 0;
    for (int code = 0; code < int(kTable.size()); ++code) {
        if (kTable[size_t(code)].horizontal == justification.horizontal
            && kTable[size_t(code)].vertical == justification.vertical)
            return code;
    }
    return std::nullopt;
}

std::optional<Justification> justificationOf(int alignment)
{
    if (alignment < 0 || alignment >= int(kTable.size()))
        return std::nullopt;
    return kTable[size_t(alignment)];
}

}  // namespace cad
