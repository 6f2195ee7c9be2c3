// What the file of an instruction set (set_sse2.cpp, set_avx2.cpp,
// set_avx512.cpp) includes first: every header its kernels need that is not
// their own, built as every other file builds it. Only what the file defines
// after its `#pragma GCC target` is built with the set's instructions: the
// set's operations and its instances of the engines (set_engines.h), each of
// them local to the file. A function of a shared header built there too
// could be the copy the linker keeps for the whole program, and run on a
// processor without those instructions.
//
// ORVI_SET_PRAGMAS: the compiler takes a set's instructions from the pragma
// (GCC on x86-64). Elsewhere a file builds its set only where the compiler's
// flags enable it (SSE2 in the browser), and leaves its kernels empty
// otherwise.
#pragma once
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>

#include "fractal/lane_sets.h"
#include "fractal/line.h"

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ORVI_SET_PRAGMAS 1
#else
#define ORVI_SET_PRAGMAS 0
#endif
