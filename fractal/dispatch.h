// The kernels the render driver calls, and the manual of fractal/.
//
// Paths. Every line the driver asks for (UseLibP2 ... UseLibP7, FncFnd) goes
// one of these ways, chosen per line in dispatch.cpp:
// - the scalar reference: kernels.cpp (integer powers) and polar.cpp, one
//   pixel after the other in column order. Every other path gives its bits.
// - the kernels of one instruction set, a row of the table in
//   instruction_sets.cpp: the lanes (vector_lanes.h), the lock-step blocks for
//   lines of short orbits (vector_blocks.h: neighbouring pixels in one vector
//   with one count) and the polar lanes (polar_lane_engine.h), each written
//   once over a set's operations and built by the set's own file
//   (set_sse2.cpp, set_avx2.cpp, set_avx512.cpp; set_engines.h). The scalar
//   row's are one_lane.cpp, the same engine on plain doubles, and
//   polar_line.cpp, the reference's loop over a source.
// - shared lines: with worker threads (workers.cpp) a line's pixels are taken
//   by every thread a batch at a time (LineSource, TakeBatch in line.h).
// - the stream of rows ahead (stream.cpp): the rows after the one the driver
//   asks for are posted meanwhile, so no thread waits at a line's end.
// - the cycle exit: a pixel whose orbit comes back to a saved iterate ends as
//   never escaped (Repeated in vector_lanes.h, polar_cycles.cpp); the
//   dispatch leaves it out where it saved nothing on the line before.
//
// Invariants. Every path computes the reference's bits: the same operations
// in the same order on the same values, the bound test and the count as the
// scalar loop has them. The build forbids fused multiply-adds
// (-ffp-contract=off everywhere). The polar kernel calls no function of the
// C library: its exponential, logarithm, sine, cosine and arctangents
// (polar_math.h) and its step (polar_step.h) are templates over a set of
// operations, the same for the reference (scalar_ops.h) and the lanes. Only
// an instruction set's own file is built with its instructions (set_build.h),
// and nothing of it is called unless the processor runs that set
// (TargetRuns).
//
// A new power: a step in kernels.cpp (the reference) and the same step in
// vector_lanes.h (VStepPn), an entry in LaneSetOf, KernelPowers, and its line
// here (UseLibPn, IntegerPowerKernel). A new instruction set: a file like
// set_avx2.cpp with its operations and the kernels built over them, and its
// row in instruction_sets.cpp; the tests and benchmarks go over the rows.
//
// Tests. tests/test_fractal_kernels.cpp and test_fractal_polar.cpp hold the
// reference to independent orbits; test_speed_identity.cpp every path to the
// reference over random views; test_speed_stream.cpp the rows ahead;
// test_speed_cycles.cpp the cycle exit; test_speed_image.cpp whole images;
// test_speed_workers.cpp the pool; test_polar_lanes.cpp the polar lanes on
// hard views; test_polar_math.cpp the polar functions against MPFR, and
// polar_bits/ the reference built with and without fused multiply-add.
// bench/ measures them.
#pragma once
#include <cstdint>

#include "fractal/instruction_sets.h"

void UseLibP2(double y);
void UseLibP3(double y);
void UseLibP4(double y);
void UseLibP5(double y);
void UseLibP6(double y);
void UseLibP7(double y);
void FncFnd(double y);
// UseLibP2 ... UseLibP7 for their powers; null for any other, which only the
// polar kernel draws.
using IntegerPowerLine = void (*)(double y);
IntegerPowerLine IntegerPowerKernel(int32_t power);

// Whether a line is shared among the worker threads (Auto: whenever there are
// any).
enum class SplitRule { Auto, Never, Always };
// When the kernels end a pixel at the repeat of its orbit. The test costs a
// little in every step, so Auto leaves it out of the integer kernels for a
// while after a line where it saved almost nothing (the polar kernel always
// takes it); Never runs every pixel to its end, as the reference
// does (on the scalar target the reference itself runs).
enum class CycleRule { Auto, Always, Never };

// The instruction set that computes the lines: the best one this processor
// runs unless forced.
KernelTarget CurrentTarget();
// Test and benchmark hooks: force a target (one that does not run here gives
// the best), a split rule and a cycle rule.
void ForceTarget(KernelTarget target);
void ForceSplit(SplitRule rule);
void UseCycleExit(CycleRule rule);

// What the dispatch decides by, and what the line computed last showed.
struct DispatchState {
  KernelTarget target = nullptr;  // null until the first line chooses the best
  SplitRule split = SplitRule::Auto;
  CycleRule cycles = CycleRule::Auto;
  // Iterations of the line computed last (every pixel's count, the
  // never-escaped ones at MaxCnt), and those of its never-escaped pixels.
  int64_t lineWork = 0;
  int64_t neverWork = 0;
  // Bound tests the kernels ran on the line computed last, with the cycle
  // exits (equal to lineWork less one per pixel that ran to MaxCnt when none
  // was taken). Zero after a line of the reference kernels and of the polar
  // kernel without the exit.
  int64_t lineSteps = 0;
  int32_t lineWidth = 0;
  // Lines Auto still runs without the cycle test.
  int32_t plainLinesLeft = 0;
  // Whether the last line that ran the test showed that it pays: then Auto
  // takes it on every line until one shows otherwise.
  bool testPays = false;
};
extern DispatchState Dispatch;
// Back to the program's own choices (the best target, every rule Auto, every
// thread) with nothing known of the lines before.
void ResetDispatch();

// Below this mean count per pixel of the previous line the dispatch computes
// the next one with the lock-step blocks (the one-lane loop where the target
// has none).
extern int32_t VectorFromMeanCount;
