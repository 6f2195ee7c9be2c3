// The kernels over line sources, as the tables of fractal/instruction_sets.cpp
// hold them: the integer powers 2 ... 7 and the polar kernel, each plain and
// with the cycle test. A kernel runs over a source: every pixel it hands out,
// of its line or, with a stream, of the lines after it as they are posted; it
// returns when nothing is left to take and every lane is idle. A null kernel
// is one the set lacks: a set built without its instructions has none (and
// nothing else of its file is called, since its code may use instructions
// this processor lacks); the scalar row lacks the plain ones, whose lines the
// reference's own loops compute.
#pragma once
#include "fractal/line.h"
#include "fractal/perturb_job.h"

// The integer powers with kernels of their own, from the lowest one on: the
// size of every table of them.
constexpr int LowestKernelPower = 2;
constexpr int KernelPowers = 6;

// The kernels by power - LowestKernelPower: plain ones run every pixel to its
// end, the cycle ones end a pixel as never escaped as soon as its orbit
// repeats. The vector sets look at the bound once every few steps (see
// DeferredStretch and LookOnceStretch in vector_lanes.h).
struct LaneSet {
  LaneKernel plain[KernelPowers];
  LaneKernel cycles[KernelPowers];
};

// The polar kernel over a source: plain, and with the cycle test (the bound
// tests it ran counted in the line's steps).
struct PolarLaneSet {
  LaneKernel plain;
  LaneKernel cycles;
};

// What the file of an instruction set builds (set_sse2.cpp, set_avx2.cpp,
// set_avx512.cpp): its lanes, its lock-step blocks for lines of short orbits,
// where refilling single lanes costs more than the steps (vector_blocks.h),
// its polar lanes and the deep engine's lanes (perturb_lanes.h). Empty where
// the set has none, or its file was built without its instructions.
struct SetKernels {
  LaneSet lanes;
  LaneSet blocks;
  PolarLaneSet polar;
  PerturbLaneSet perturb;
};
