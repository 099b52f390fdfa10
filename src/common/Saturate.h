#pragma once
// Counts that only grow (the coin balance, completed levels) are stored as
// 32-bit whole numbers. Past the top they stay at the top: wrapping round
// would turn a rich player's balance negative.

#include <limits>

namespace salon {

// a + b, held within the range of int.
constexpr int SaturatingAdd(int a, int b) {
    if (b > 0 && a > std::numeric_limits<int>::max() - b) return std::numeric_limits<int>::max();
    if (b < 0 && a < std::numeric_limits<int>::min() - b) return std::numeric_limits<int>::min();
    return a + b;
}

}  // namespace salon
