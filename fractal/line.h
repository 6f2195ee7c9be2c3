// One image line as the fast kernels share it out: the real part of every
// column, the colour index of every column, and where the pixels are handed
// out from. The scalar kernels stay the reference that every path must match
// bit for bit.
#pragma once
#include <atomic>
#include <cstdint>

// The scalar reference kernels: one whole line each, in column order.
void ScalarLineP2(double y);
void ScalarLineP3(double y);
void ScalarLineP4(double y);
void ScalarLineP5(double y);
void ScalarLineP6(double y);
void ScalarLineP7(double y);
void FncFndScalar(double y);
// The polar kernel's colour index of one pixel c = re + im i.
uint16_t PolarIndex(double re, double im);
// One step of the polar iteration from modulus r, tracked argument theta and
// squared modulus m, for c of modulus rho, angle thetaC and |c|^2 csq.
void PolarStep(double &r, double &theta, double &m, double rho, double thetaC, double csq);
// The same, ending the pixel as never escaped once its orbit repeats; the
// bound tests run are added to steps.
uint16_t PolarIndexCycles(double re, double im, int64_t &steps);

struct LineJob {
  const double *re;       // the real part of every column, as the running sum gives it
  double im;
  int32_t width;
  int32_t maxCnt;
  double limit;
  double two, three, four;  // the update constants, formed from Two as the scalar loop forms them
  uint16_t *index;          // out: the colour index of every column
  uint32_t *out;            // true colour: the line's first pixel in the image, else null
  const uint32_t *table;    // ColorTable32 when out is set
  // Pixels are taken from here a batch at a time, so that every thread keeps
  // its lanes full until the line runs out.
  alignas(64) std::atomic<int32_t> next{0};
  int32_t batch = 1;   // the smallest batch
  int32_t shares = 1;  // a batch is at most this share of the columns left
  // Bound tests run, added up by every thread as it finishes.
  alignas(64) std::atomic<int64_t> steps{0};
};

// Computes every pixel the job still hands out: colour index, and on true
// colour the table entry at out.
using JobKernel = void (*)(LineJob &job);

// The vector kernels of powers 2 ... 7, by power - 2; null entries where the
// build has no such code. Nothing else of those files is called: their code
// may use instructions this processor lacks. The Cycle sets end a pixel as
// never escaped as soon as its orbit repeats; the others run every pixel to
// its end. Both look at the bound once every few steps (see DeferredStretch).
extern const JobKernel Avx2Kernels[6];
extern const JobKernel Sse2Kernels[6];
extern const JobKernel Avx2CycleKernels[6];
extern const JobKernel Sse2CycleKernels[6];
// One pixel after the other (any processor): the scalar loop in the lanes'
// form, for lines of short orbits, and the same with the cycle test, for those
// lines and where no vector set runs.
extern const JobKernel OneLaneKernels[6];
extern const JobKernel ScalarCycleKernels[6];

// Takes the next column of the job, or -1 when the line is handed out.
// start/end hold the caller's current batch. Batches shrink as the line runs
// out (a share of what is left, at least job.batch), so the threads write
// apart early and end together. Static: each file keeps a copy built for its
// own instruction set.
static inline int32_t NextColumn(LineJob &job, int32_t &start, int32_t &end) {
  if (start == end) {
    int32_t b = job.next.load(std::memory_order_relaxed);
    int32_t size;
    do {
      if (b >= job.width) return -1;
      size = (job.width - b) / job.shares;
      if (size < job.batch) size = job.batch;
    } while (!job.next.compare_exchange_weak(b, b + size, std::memory_order_relaxed));
    start = b;
    end = b + size < job.width ? b + size : job.width;
  }
  return start++;
}

// Which code computes the lines: the scalar reference, or a vector set.
enum class KernelTarget { Scalar, Sse2, Avx2 };
// Whether a line is shared among the worker threads.
enum class SplitRule { Auto, Never, Always };

// The best target this processor runs, and whether it runs a given one.
KernelTarget BestTarget();
bool TargetRuns(KernelTarget target);
// Test and benchmark hooks: force a target (it must run here) and a split rule.
void ForceTarget(KernelTarget target);
void ForceSplit(SplitRule rule);
KernelTarget CurrentTarget();
// When the kernels end a pixel at the repeat of its orbit. The test costs a
// little in every step, so Auto leaves it out of the integer kernels for a
// while after a line where it saved almost nothing (the polar kernel always
// takes it); Never runs every pixel to its end, as the reference
// does (on the scalar target the reference itself runs).
enum class CycleRule { Auto, Always, Never };
// Test and benchmark hook.
void UseCycleExit(CycleRule rule);

// Work, in iterations, above which a line is shared among the threads, for
// the integer and the polar kernels; the previous line's count decides.
extern int64_t SplitAboveInteger;
extern int64_t SplitAbovePolar;
// Iterations of the line computed last (every pixel's count, the never-escaped
// ones at MaxCnt).
extern int64_t LastLineWork;
// Bound tests the kernels ran on the line computed last, with the cycle exits
// (equal to LastLineWork less one per pixel that ran to MaxCnt when none was
// taken). Zero after a line of the reference kernels and of the polar kernel
// without the exit.
extern int64_t LastLineSteps;
extern int32_t LastLineWidth;
// Below this mean count per pixel of the previous line the dispatch computes
// the next one with the one-lane loop.
extern int32_t VectorFromMeanCount;
