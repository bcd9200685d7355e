#pragma once
// The host's text alignment codes 0 to 14 (acAlignmentLeft ... acAlignmentBottomRight)
// and the DXF horizontal (72) and vertical (73) justification they stand for.

#include <optional>

namespace cad {

struct Justification {
    int horizontal = 0;  ///< group 72
    int vertical = 0;    ///< group 73
};

// nullopt for values outside the DXF table (72 > 5, 73 > 3, negative ones);
// 72 of 3, 4 or 5 (aligned, middle, fit) ignores 73.
std::optional<int> alignmentOf(Justification justification);

// The justification of a code 0..14; nullopt for any other code.
std::optional<Justification> justificationOf(int alignment);

}  // namespace cad
