// Basic value types of the core API.
#pragma once

#include <cstddef>
#include <cstdint>

// What the stand-in host implements carries default visibility, so a module built with hidden visibility still
// binds to it.
#define HOST_API __attribute__((visibility("default")))

namespace maxon
{
using Int32 = std::int32_t;
using UInt32 = std::uint32_t;
using Int64 = std::int64_t;
using UInt64 = std::uint64_t;
using Int = std::int64_t;
using UInt = std::uint64_t;
using Float = double;
using Float64 = double;
using Float32 = float;
using Bool = bool;
using Char = char;
using UChar = unsigned char;
using Utf16Char = char16_t;
using Utf32Char = char32_t;

// Tag of the constructors that build a value in place from their arguments.
struct IN_PLACE_TYPE
{
};
constexpr IN_PLACE_TYPE IN_PLACE{};
} // namespace maxon
