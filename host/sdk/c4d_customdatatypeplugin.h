// Data types of parameters and their default settings.
#pragma once

#include "c4d_basecontainer.h"

namespace cinema
{
// The settings container a parameter of the data type starts from.
HOST_API BaseContainer GetCustomDataTypeDefault(Int32 type);
} // namespace cinema
