// The polar kernel in vector lanes: each line's constants and a lane kernel,
// in the shape of the integer kernels' (fractal/line.h), with the scalar
// reference's bits (the arithmetic is fractal/polar_step.h for both).
#pragma once
#include "fractal/line.h"
#include "fractal/polar_step.h"

// Computes every pixel the source hands out, as the integer lane kernels do;
// returns when nothing is left to take and every lane is idle.
using PolarLaneKernel = void (*)(LineSource &source, const PolarConstants &k);

// By cycle test (0 without, 1 with: a pixel ends as never escaped as soon as
// its state comes back, as PolarIndexCycles does). Null where the build has
// no such code; nothing else of those files is called.
extern const PolarLaneKernel Sse2PolarKernels[2];
extern const PolarLaneKernel Avx2PolarKernels[2];
extern const PolarLaneKernel Avx512PolarKernels[2];

// The widest polar lanes this processor runs under a target (AVX-512 under
// the AVX2 target where the processor has it), or null for the scalar one.
PolarLaneKernel PolarLanesFor(KernelTarget target, bool cycles);
// Whether the processor and the build run the AVX-512 lanes.
bool Avx512PolarRuns();
// Test and benchmark hook: keep the AVX2 target to its own lanes.
void UseAvx512Polar(bool use);
