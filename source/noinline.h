// Keeps a rare path out of line, so the common path that calls it stays small enough for the compiler to
// inline where it is used (it matters in the molfile readers' per-line loops).
#pragma once

#if defined(_MSC_VER) && !defined(__clang__)
#define TESSARY_NOINLINE __declspec(noinline)
#else
#define TESSARY_NOINLINE [[gnu::noinline]]
#endif
