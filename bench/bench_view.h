// What the benchmarks share: the views, the ways of computing a line, the
// time-stamp counter's rate and the count of pixel-iterations.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/render.h"

// A view as the render driver sees it: width x height pixels about the centre
// c, span units of the plane across, the bound the driver sets.
struct BenchView {
  std::string name;
  int32_t width, height;
  double re, im, span;
  int32_t maxCnt;
};

// Sets the program state for a view and a power (PowerF for the polar kernel).
void SetBenchView(const BenchView &view, int16_t power, double fraction);

// How a line is computed: the scalar reference's own loop (every pixel to its
// end), the scalar target's one-pixel loop with the cycle exit as the
// dispatch takes it, one vector target on one thread (AVX-512 in 512-bit and
// in 256-bit vectors), the best target on every thread, or the dispatch left
// to itself.
enum class BenchPath {
  Reference, ScalarCycles, Sse2One, Avx2One, Avx512One, Avx512YmmOne, AllThreads, Auto
};
const char *PathName(BenchPath path);
bool PathRuns(BenchPath path);
void UsePath(BenchPath path);
// Back to what the program does by itself.
void ResetPath();

// The thread counts of the scaling benchmarks: 1, 2, 4, 8 and every thread,
// as far as there are threads.
std::vector<int32_t> ScalingThreads();

// Ticks of the time-stamp counter per second, measured once.
double TscHz();
// The core's clock now: a chain of dependent integer additions, one a cycle
// on every x86 core, timed (the median of a few short runs). The clock moves
// with the load and the turbo, so the benchmarks take it at their start and
// the summary again at the end; 0 where it cannot be measured.
double CoreHz();
// The clock taken as the run began, for the per-cycle figures.
double StartCoreHz();

// Pixel-iterations of a line of colour indices (bound tests run).
int64_t LineIterations(const uint32_t *indices, int32_t width, int32_t maxCnt);

// Runs the benchmark's loop over the given rows of the view with the kernel;
// sets the counters (iterations per second and per cycle, pixels per second).
// The kernels' output for timed rows: true-colour pixels whose table is the
// identity, so that each pixel holds its colour index.
struct RowOutput {
  RowOutput();
  std::vector<uint32_t> identity, out;
};
// One row at its imaginary part, into the output.
void RunLine(LineKernel kernel, int32_t row, RowOutput &output);
// The rows, again and again while the benchmark state wants.
void TimeRows(benchmark::State &state, LineKernel kernel, const std::vector<int32_t> &rows,
              RowOutput &output);
// The rows end the image (FarEdge).
void RunRows(benchmark::State &state, LineKernel kernel, const std::vector<int32_t> &rows);

// Evenly spaced rows of a view, count of them.
std::vector<int32_t> SampleRows(int32_t height, int32_t count);
// Consecutive rows from the middle, as the render driver draws them: a shared
// line then finds the workers already at it.
std::vector<int32_t> BandRows(int32_t height, int32_t count);

// A point of the boundary of the power's set (bisection from 0 outwards).
void BenchBoundaryPoint(LineKernel scalar, double angle, double &re, double &im);

// Every thread computes the rows on its own with the one-core AVX2 kernel of
// the power, or the polar kernel's pixels (lines of its own, nothing shared):
// the time of the rows on one core, were the cores as fast together as alone.
void RunCeiling(benchmark::State &state, int power, bool polar, const std::vector<int32_t> &rows);

// The headless machine with the two windows, a drawing area of 1024 x 768 and
// the colours of the screen kind (depth as --screen has it), on the fast clock
// or the real one; false with a message when it does not start.
bool StartImageMachine(int depth, std::string &error, bool realClock = false);
void StopImageMachine();
