#pragma once
// The order that the exchange sort of the record list leaves, found in O(n log n).
//
// The exchange sort takes position i, walks j = i+1 .. n-1 and swaps whenever the key now
// at i is greater than the key at j. Equal keys are never swapped with each other, but a
// record moved past them changes their relative order, and drawings rely on exactly that
// order. Walking every pair costs n(n-1)/2 comparisons; this computes the same result.

#include <cstddef>
#include <vector>

// order[p] is the index in `keys` of the record the exchange sort puts at position p.
// NaN keys compare false both ways, so their records keep their places.
std::vector<std::size_t> ExchangeSortOrder(const std::vector<double>& keys);
