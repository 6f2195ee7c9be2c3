// The kernels the render driver calls, and the manual of fractal/.
//
// Paths. Every line the driver asks for (UseLibP2 ... UseLibP7, FncFnd) goes
// one of these ways, chosen per line in dispatch.cpp:
// - the scalar reference: kernels.cpp (integer powers) and polar.cpp, one
//   pixel after the other in column order. Every other path gives its bits.
// - the lane kernels of one instruction set (lane_sets.h): vector_sse2.cpp,
//   vector_avx2.cpp, vector_avx512.cpp, written once over the instruction set in
//   vector_lanes.h; one_lane.cpp is the same engine on plain doubles, for
//   processors without a vector set. Lines of short orbits go to lock-step
//   blocks (vector_blocks.h): neighbouring pixels in one vector with one count.
//   The polar lanes: polar_sse2.cpp, polar_avx2.cpp, polar_avx512.cpp (both
//   AVX-512 targets), written once in polar_lane_engine.h; polar_line.cpp runs
//   the reference's loop over a source.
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
// operations, the same for the reference (polar_scalar_ops.h) and the lanes.
// Each instruction set's file is built with
// its own instructions and keeps its own copy of the engine (everything in
// vector_lanes.h is a template or static); nothing of it is called unless the
// processor runs that set (TargetRuns).
//
// A new power: a step in kernels.cpp (the reference) and the same step in
// vector_lanes.h (VStepPn), an entry in LaneSetOf, and KernelPowers. A new
// instruction set: a file like vector_avx2.cpp with its set of operations and
// its LaneSet (and block set), and a file like polar_avx2.cpp with its
// PolarLaneSet, built with their flags in the top CMakeLists.txt, a
// KernelTarget and its lines in TargetRuns, SetOf, ShortOrbitSetOf and
// PolarSetOf (dispatch.cpp), and its entry in the targets of the identity
// tests and of test_polar_lanes.cpp.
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

void UseLibP2(double y);
void UseLibP3(double y);
void UseLibP4(double y);
void UseLibP5(double y);
void UseLibP6(double y);
void UseLibP7(double y);
void FncFnd(double y);

// Which code computes the lines: the scalar reference, or a vector set
// (AVX-512 in 512-bit or in 256-bit vectors).
enum class KernelTarget { Scalar, Sse2, Avx2, Avx512, Avx512Ymm };
// Whether a line is shared among the worker threads (Auto: whenever there are
// any).
enum class SplitRule { Auto, Never, Always };
// When the kernels end a pixel at the repeat of its orbit. The test costs a
// little in every step, so Auto leaves it out of the integer kernels for a
// while after a line where it saved almost nothing (the polar kernel always
// takes it); Never runs every pixel to its end, as the reference
// does (on the scalar target the reference itself runs).
enum class CycleRule { Auto, Always, Never };

// The best target this processor runs, and whether it runs a given one.
KernelTarget BestTarget();
bool TargetRuns(KernelTarget target);
KernelTarget CurrentTarget();
// Test and benchmark hooks: force a target (it must run here), a split rule
// and a cycle rule.
void ForceTarget(KernelTarget target);
void ForceSplit(SplitRule rule);
void UseCycleExit(CycleRule rule);

// What the dispatch decides by, and what the line computed last showed.
struct DispatchState {
  bool targetChosen = false;
  KernelTarget target = KernelTarget::Scalar;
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
