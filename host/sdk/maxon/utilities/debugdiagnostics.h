// Lines on the host's console.
#pragma once

#include "maxon/string.h"

namespace maxon
{
// Writes one line; each '@' in the format takes the next argument in turn.
HOST_API void OutputWithFormat(const Char* format, const String* args, Int count);

namespace details
{
inline void ApplicationOutputArgs(const Char* format)
{
    OutputWithFormat(format, nullptr, 0);
}
template <typename... ARGS>
void ApplicationOutputArgs(const Char* format, const ARGS&... args)
{
    const String texts[] = {String(args)...};
    OutputWithFormat(format, texts, Int(sizeof...(args)));
}
} // namespace details
} // namespace maxon

// One line on the host's console: a format string, '@' marking where each further argument goes.
#define ApplicationOutput(formatString, ...)                                                                     \
    ::maxon::details::ApplicationOutputArgs(formatString __VA_OPT__(, ) __VA_ARGS__)
