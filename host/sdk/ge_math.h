// The classic API's names for the core API's math types.
#pragma once

#include "maxon/matrix.h"

namespace cinema
{
typedef maxon::Mat3<maxon::Vector64> Matrix;
} // namespace cinema
