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

struct LineSource;
using LaneKernel = void (*)(LineSource &source);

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
  // The line's number in its stream (0 outside one): the high half of next, so
  // that a thread that still looks at a stream's slot after it took a later
  // line never takes that line's pixels for this one's.
  uint32_t number = 0;
  // Pixels are taken from here a batch at a time, so that every thread keeps
  // its lanes full until the line runs out: number << 32 | the next column.
  alignas(64) std::atomic<uint64_t> next{0};
  int32_t batch = 1;   // the smallest batch
  int32_t shares = 1;  // a batch is at most this share of the columns left
  // Bound tests run, added up by every thread as it finishes; with the vector
  // kernels also the pixels finished (release: their indices are written).
  alignas(64) std::atomic<int64_t> steps{0};
  std::atomic<int32_t> done{0};
  // In a stream, the kernel the line was posted for (any kernel of the power
  // gives its bits: the choice is one of speed) and whether it ends pixels at
  // the repeat of their orbits. Atomic: a thread may look at a slot that is
  // being posted again.
  std::atomic<LaneKernel> kernel{nullptr};
  bool cycleTest = false;
};

// Lines of one view that the worker threads compute one after the other, so
// that no thread waits at the end of a line: a thread whose lanes run out of
// one line's pixels fills them from the next line posted. The lines ahead of
// the one the render driver asked for are the ones it will ask for next; a
// line it asks for otherwise ends the stream. Every line has the constants of
// proto; lines are posted into the slots in turn, number modulo the slots.
constexpr int StreamSlots = 8;
struct LineStream;
// Where a thread takes its pixels: the constants, the line it takes from now
// and, with a stream, the lines after it.
struct LineSource {
  const LineJob *proto;
  LineStream *stream;  // null: this one line only
  LineJob *line;
  uint32_t number;
  int32_t start = 0, end = 0;
  // Once this line is finished no more batches are taken (the driver's
  // thread, which goes on with the lines after its own only while it waits).
  const LineJob *until = nullptr;
  // The kernel the thread runs: it moves on only to lines posted for it.
  LaneKernel running = nullptr;
};
struct LineStream {
  LineJob proto;
  LineJob slot[StreamSlots];
  int32_t power = 0;
  // The number of the next line to be posted, and Closed once the stream ends.
  alignas(64) std::atomic<uint64_t> word{0};
  // Lines before this one are finished: a thread that joins starts there.
  std::atomic<uint32_t> claimed{0};
};
constexpr uint64_t StreamClosed = uint64_t{1} << 32;

// Takes the next batch of the source's line: false when it has none left or
// the slot holds a later line now.
static inline bool TakeBatch(LineSource &s) {
  const LineJob &c = *s.proto;
  const uint64_t tag = uint64_t{s.number} << 32;
  std::atomic<uint64_t> &next = s.line->next;
  uint64_t word = next.load(std::memory_order_acquire);
  uint32_t b, size;
  do {
    if ((word & ~uint64_t{0xFFFFFFFF}) != tag) return false;
    b = static_cast<uint32_t>(word);
    if (b >= static_cast<uint32_t>(c.width)) return false;
    size = (static_cast<uint32_t>(c.width) - b) / static_cast<uint32_t>(c.shares);
    if (size < static_cast<uint32_t>(c.batch)) size = static_cast<uint32_t>(c.batch);
  } while (!next.compare_exchange_weak(word, tag | (b + size), std::memory_order_acq_rel,
                                       std::memory_order_acquire));
  s.start = static_cast<int32_t>(b);
  s.end = b + size < static_cast<uint32_t>(c.width) ? static_cast<int32_t>(b + size) : c.width;
  return true;
}

// The kernel of the line after the source's own, when one is posted, else null.
static inline LaneKernel KernelAfter(const LineSource &s) {
  const uint32_t posted = static_cast<uint32_t>(s.stream->word.load(std::memory_order_acquire));
  if (posted - s.number <= 1) return nullptr;
  return s.stream->slot[(s.number + 1) % StreamSlots].kernel.load(std::memory_order_acquire);
}

// Moves a stream's source on to the line after its own, when one is posted
// for the kernel the thread runs.
static inline bool NextLine(LineSource &s) {
  if (!s.stream) return false;
  const LaneKernel next = KernelAfter(s);
  if (!next || next != s.running) return false;
  ++s.number;
  s.line = &s.stream->slot[s.number % StreamSlots];
  return true;
}

// Takes the next column of the job, or -1 when the line is handed out.
// start/end hold the caller's current batch. Batches shrink as the line runs
// out (a share of what is left, at least job.batch), so the threads write
// apart early and end together. Static: each file keeps a copy built for its
// own instruction set.
static inline int32_t NextColumn(LineJob &job, int32_t &start, int32_t &end) {
  if (start == end) {
    LineSource s{&job, nullptr, &job, job.number};
    if (!TakeBatch(s)) return -1;
    start = s.start;
    end = s.end;
  }
  return start++;
}

// Computes every pixel the job still hands out: colour index, and on true
// colour the table entry at out (the polar kernel's lines).
using JobKernel = void (*)(LineJob &job);

// The integer kernels of powers 2 ... 7, by power - 2, over a source: every
// pixel it hands out, of its line or, with a stream, of the lines after it as
// they are posted; they return when nothing is left to take and every lane is
// idle. The vector sets have null entries where the build has no such code.
// Nothing else of those files is called: their code may use instructions this
// processor lacks. The Cycle sets end a pixel as never escaped as soon as its
// orbit repeats; the others run every pixel to its end. Both look at the bound
// once every few steps (see DeferredStretch).
extern const LaneKernel Avx2Kernels[6];
extern const LaneKernel Sse2Kernels[6];
extern const LaneKernel Avx2CycleKernels[6];
extern const LaneKernel Sse2CycleKernels[6];
// One pixel after the other (any processor): the scalar loop in the lanes'
// form, for lines of short orbits, and the same with the cycle test, for those
// lines and where no vector set runs.
extern const LaneKernel OneLaneKernels[6];
extern const LaneKernel ScalarCycleKernels[6];

// The count, the bound and the update constants of a line from the program's
// state, as the integer kernels' scalar loop forms them.
void SetLineConstants(LineJob &job);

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
