// Limits of the number types.
#pragma once

#include "maxon/apibase.h"

#include <limits>

namespace maxon
{
template <typename T>
struct LIMIT
{
    static constexpr T MIN = std::numeric_limits<T>::lowest();
    static constexpr T MAX = std::numeric_limits<T>::max();
};
} // namespace maxon
