#include "exchangeorder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

// Why this gives the exchange sort's order. For position i the walk over j swaps each time
// it meets a key below the one now at i, so the records it touches are those whose key is
// below every key between i and them: each takes the place of the next such record, and
// the last one (the leftmost of the smallest keys) comes to i.
//
// Take the records of one key k and the records with smaller keys, in list order (larger
// keys never matter to them). While a smaller key is being placed, either a smaller record
// comes first, and only smaller records move, or the first record of key k does: it takes
// the place of the first smaller record behind it, which puts it behind the other records
// of key k before that place. Cut the records of key k into groups wherever smaller records
// lie between them, with c[j] smaller records behind group j: the first member moves to the
// back of the first group once per smaller record behind that group, and then the group
// runs on into the next one. So the records of key k end in the order
//   rot(... rot(rot(g1, c1) + g2, c2) ... + gM, cM),
// rot(G, c) moving c members from the front of G to its back.

namespace {

// Counts of present positions 0..n-1: prefix sums and the position of the k-th present one.
class PositionCounts {
public:
    explicit PositionCounts(std::size_t n, bool allPresent) : tree_(n + 1, 0)
    {
        if (!allPresent)
            return;
        for (std::size_t i = 1; i <= n; ++i) {
            tree_[i] += 1;
            const std::size_t parent = i + (i & (~i + 1));
            if (parent <= n)
                tree_[parent] += tree_[i];
        }
    }

    void add(std::size_t position, std::ptrdiff_t delta)
    {
        for (std::size_t i = position + 1; i < tree_.size(); i += i & (~i + 1))
            tree_[i] += delta;
    }

    // Present positions below `end`.
    std::size_t countBelow(std::size_t end) const
    {
        std::ptrdiff_t sum = 0;
        for (std::size_t i = end; i > 0; i -= i & (~i + 1))
            sum += tree_[i];
        return std::size_t(sum);
    }

    // The present position with `rank` present positions before it.
    std::size_t select(std::size_t rank) const
    {
        std::size_t position = 0;
        auto remaining = std::ptrdiff_t(rank);
        for (std::size_t step = std::bit_floor(tree_.size() - 1); step > 0; step >>= 1) {
            if (position + step < tree_.size() && tree_[position + step] <= remaining) {
                position += step;
                remaining -= tree_[position];
            }
        }
        return position;
    }

private:
    std::vector<std::ptrdiff_t> tree_;
};

// Puts the records of one key in their final order. `members` are their indices in list
// order; group j ends at groupEnds[j] and has gaps[j] smaller records behind it. The
// rotations are unrolled from the last: the members of the last group take a cyclic block
// of the places still free, the groups before share the rest, which stays one cyclic run.
void orderOneKey(const std::size_t* members, const std::vector<std::size_t>& groupEnds,
                 const std::vector<std::size_t>& gaps, std::size_t* out)
{
    if (groupEnds.back() == 1) {
        out[0] = members[0];
        return;
    }
    PositionCounts freePlaces(groupEnds.back(), true);
    std::vector<std::size_t> places;
    std::size_t rotation = 0;  // the state after group j starts at free place `rotation`
    for (std::size_t j = groupEnds.size(); j-- > 0;) {
        const std::size_t size = groupEnds[j];
        const std::size_t sizeBefore = j > 0 ? groupEnds[j - 1] : 0;
        const std::size_t count = size - sizeBefore;
        const std::size_t first = (sizeBefore + rotation + size - gaps[j] % size) % size;
        places.resize(count);
        for (std::size_t t = 0; t < count; ++t)
            places[t] = freePlaces.select((first + t) % size);
        for (std::size_t t = 0; t < count; ++t) {
            out[places[t]] = members[sizeBefore + t];
            freePlaces.add(places[t], -1);
        }
        rotation = first + count < size ? first : 0;
    }
}

}  // namespace

std::vector<std::size_t> ExchangeSortOrder(const std::vector<double>& keys)
{
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t(0));

    // A NaN key is neither greater nor smaller than any other, so its record never moves
    // and the others are ordered among the remaining places as if it were not there.
    std::vector<std::size_t> places;
    places.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!std::isnan(keys[i]))
            places.push_back(i);
    }
    const std::size_t n = places.size();
    auto key = [&](std::size_t t) { return keys[places[t]]; };

    // By key, equal keys in list order: each run of equal keys ends in one block.
    std::vector<std::size_t> byKey(n);
    std::iota(byKey.begin(), byKey.end(), std::size_t(0));
    std::stable_sort(byKey.begin(), byKey.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });

    std::vector<std::size_t> sorted(n);
    PositionCounts smaller(n, false);
    std::vector<std::size_t> groupEnds;
    std::vector<std::size_t> gaps;
    for (std::size_t begin = 0; begin < n;) {
        std::size_t end = begin + 1;
        while (end < n && key(byKey[end]) == key(byKey[begin]))
            ++end;
        groupEnds.clear();
        gaps.clear();
        for (std::size_t k = begin; k < end; ++k) {
            const std::size_t next = k + 1 < end ? byKey[k + 1] : n;
            const std::size_t between = smaller.countBelow(next) - smaller.countBelow(byKey[k] + 1);
            if (between > 0 || k + 1 == end) {
                groupEnds.push_back(k + 1 - begin);
                gaps.push_back(between);
            }
        }
        orderOneKey(&byKey[begin], groupEnds, gaps, &sorted[begin]);
        for (std::size_t k = begin; k < end; ++k)
            smaller.add(byKey[k], 1);
        begin = end;
    }

    for (std::size_t p = 0; p < n; ++p)
        order[places[p]] = places[sorted[p]];
    return order;
}
