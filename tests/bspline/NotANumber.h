// The value the curve routines take for "not given".
#pragma once

#include <limits>

inline constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
