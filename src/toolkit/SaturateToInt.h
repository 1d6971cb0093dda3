// SaturateToInt: a sum worked out in 64 bits, held to the range of int. Coins and the level come
// from the preference store, which anyone can edit: summed in int, a value at the end of the
// range would wrap (undefined behaviour) to a large negative balance or level.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

inline int SaturateToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
