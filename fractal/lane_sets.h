// The integer kernels of powers 2 ... 7 as each instruction set builds them,
// bound in one table per set (see LaneSetOf in fractal/vector_lanes.h). A
// kernel runs over a source: every pixel it hands out, of its line or, with a
// stream, of the lines after it as they are posted; it returns when nothing is
// left to take and every lane is idle. A set built without its instructions
// has null entries; nothing else of those files is called, since their code
// may use instructions this processor lacks.
#pragma once
#include "fractal/line.h"

// The integer powers with kernels of their own, from the lowest one on: the
// size of every table of them.
constexpr int LowestKernelPower = 2;
constexpr int KernelPowers = 6;

// The kernels by power - LowestKernelPower: plain ones run every pixel to its
// end, the cycle ones end a pixel as never escaped as soon as its orbit
// repeats. The vector sets look at the bound once every few steps (see
// DeferredStretch).
struct LaneSet {
  LaneKernel plain[KernelPowers];
  LaneKernel cycles[KernelPowers];
};

extern const LaneSet Avx512Set;     // eight lanes of 512-bit vectors
extern const LaneSet Avx512YmmSet;  // four lanes of 256-bit vectors, AVX-512 encodings
extern const LaneSet Avx2Set;
// The same sets as lock-step blocks (vector_blocks.h), for lines of short
// orbits, where refilling single lanes costs more than the steps.
extern const LaneSet Avx512BlockSet;
extern const LaneSet Avx2BlockSet;
extern const LaneSet Sse2Set;
// One pixel after the other (any processor): the scalar loop in the lanes'
// form, for lines of short orbits, and with the cycle test for those lines and
// where no vector set runs.
extern const LaneSet OneLaneSet;

// The polar kernel over a source: plain, and with the cycle test (the bound
// tests it ran counted in the line's steps). The pixel-after-pixel loop of the
// scalar reference (polar_line.cpp), and the lanes of each instruction set
// (polar_lane_engine.h: polar_sse2.cpp, polar_avx2.cpp, polar_avx512.cpp,
// eight lanes of 512-bit vectors for both AVX-512 targets).
struct PolarLaneSet {
  LaneKernel plain;
  LaneKernel cycles;
};
extern const PolarLaneSet OnePolarSet;
extern const PolarLaneSet Sse2PolarSet;
extern const PolarLaneSet Avx2PolarSet;
extern const PolarLaneSet Avx512PolarSet;
