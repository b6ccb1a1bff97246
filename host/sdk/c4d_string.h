// Strings of the classic API.
#pragma once

#include "maxon/string.h"

namespace cinema
{
using maxon::String;
} // namespace cinema
