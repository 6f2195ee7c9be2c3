// The lane protocol: one image line as the fast kernels share it out (the
// real part of every column, the colour index of every column, and where the
// pixels are handed out from), and the stream of lines that the threads take
// them from. The scalar kernels stay the reference that every path must match
// bit for bit.
#pragma once
#include <atomic>
#include <cstdint>

struct LineSource;
using LaneKernel = void (*)(LineSource &source);

// What every line of a stream has in common: the columns, the count, the
// bound, the update constants and the powers, and how its pixels are handed
// out. Copied whole and compared whole (as bits: a changed sign of zero or a
// NaN computes other bits), so that no field can be missed.
struct LineConstants {
  const double *re;  // the real part of every column, as the line's kernel forms them
  int32_t width;
  int32_t maxCnt;
  double limit;
  double two, three, four;  // the update constants, formed from Two as the scalar loop forms them
  int32_t batch = 1;   // the smallest batch
  int32_t shares = 1;  // a batch is at most this share of the columns left
  // The kernel's power: for the polar kernel (polar 1) Power, PowerF and
  // PowerN as the line began, and Pi, TwoPi and PiD2; the integer kernels
  // leave them 0.
  int32_t power = 0;
  int32_t polar = 0;
  double powerF = 0, powerN = 0;
  double pi = 0, twoPi = 0, piD2 = 0;
};
bool SameConstants(const LineConstants &a, const LineConstants &b);
// The count, the bound and the update constants from the program's state, as
// the integer kernels' scalar loop forms them.
void SetLineConstants(LineConstants &k);
// The rest of a polar line's constants from the program's state: polar 1,
// Power, PowerF, PowerN, Pi, TwoPi and PiD2. A line computed ahead reads no
// program variable.
void SetPolarConstants(LineConstants &k);

struct LineJob {
  LineConstants k;
  double im;
  uint16_t *index;        // out: the colour index of every column
  uint32_t *out;          // true colour: the line's first pixel in the image, else null
  const uint32_t *table;  // ColorTable32 when out is set
  // The line's number in its stream (0 outside one): the high half of next, so
  // that a thread that still looks at a stream's slot after it took a later
  // line never takes that line's pixels for this one's.
  uint32_t number = 0;
  // In a stream, when the line was posted (steady clock nanoseconds).
  int64_t postedAt = 0;
  // Pixels are taken from here a batch at a time, so that every thread keeps
  // its lanes full until the line runs out: number << 32 | the next column.
  alignas(64) std::atomic<uint64_t> next{0};
  // Bound tests run, added up by every thread as it finishes; with the vector
  // kernels also the pixels finished (release: their indices are written).
  alignas(64) std::atomic<int64_t> steps{0};
  std::atomic<int32_t> done{0};
  // In a stream, the kernel the line is computed with (any kernel of the
  // power gives its bits: the choice is one of speed) and whether it ends
  // pixels at the repeat of their orbits. A line posted by a worker has no
  // kernel until a thread starts on it (BindLineKernel): it gets the one the
  // driver chose last. cycleTest is written before the kernel is released.
  // Atomic: a thread may look at a slot that is being posted again.
  std::atomic<LaneKernel> kernel{nullptr};
  bool cycleTest = false;
};

// Lines of one view that the worker threads compute one after the other, so
// that no thread waits at the end of a line: a thread whose lanes run out of
// one line's pixels fills them from the next line posted. The lines ahead of
// the one the render driver asked for are the ones it will ask for next; a
// line it asks for otherwise ends the stream. Every line has the constants of
// proto; lines are posted into the slots in turn, number modulo the slots.
// Threads that have found nothing to take for a while (the driver, or a
// thread that holds the last pixels of its line, preempted by the system,
// say) post and compute the rows after the posted ones, as far as the slots
// reach.
constexpr int StreamSlots = 64;
struct LineStream;
// Where a thread takes its pixels: the constants, the line it takes from now
// and, with a stream, the lines after it.
struct LineSource {
  const LineConstants *proto;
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
  LineConstants proto;
  LineJob slot[StreamSlots];
  // The number of the next line to be posted, and Closed once the stream ends.
  alignas(64) std::atomic<uint64_t> word{0};
  // Lines before this one are finished: a thread that joins starts there.
  std::atomic<uint32_t> claimed{0};
};
constexpr uint64_t StreamClosed = uint64_t{1} << 32;

// Takes the next batch of the source's line: false when it has none left or
// the slot holds a later line now.
static inline bool TakeBatch(LineSource &s) {
  const LineConstants &c = *s.proto;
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

// Whether a source's stream has closed: its lines are dropped, and pixels a
// thread goes on with would only hold up the close (a pixel at a high count
// takes milliseconds, a line ahead far more). Its kernels leave at once.
static inline bool Dropped(const LineStream *stream) {
  return stream && (stream->word.load(std::memory_order_relaxed) & StreamClosed);
}

// Gives a line posted without a kernel the one the driver's rules choose for
// the line completed last, unless another thread did so first; returns the
// line's kernel (fractal/stream.cpp).
LaneKernel BindLineKernel(LineJob &line);
// For the thread whose pixels complete a line of number, posted at postedAt:
// a line of the stream gives the rules their figures, and the time lines take
// from their posting to their end.
void LineCompleted(const LineJob &line, uint32_t number, int64_t postedAt);

// What a finished line shows: the iterations of its pixels (the never escaped
// ones at the count) and those of its never escaped ones, and its width.
struct LineFigures {
  int64_t work = 0, never = 0;
  int32_t width = 0;
};
LineFigures FiguresOf(const LineJob &line);

// The kernel of the line after the source's own, when one is posted, else null.
static inline LaneKernel KernelAfter(const LineSource &s) {
  const uint32_t posted = static_cast<uint32_t>(s.stream->word.load(std::memory_order_acquire));
  if (posted - s.number <= 1) return nullptr;
  LineJob &next = s.stream->slot[(s.number + 1) % StreamSlots];
  const LaneKernel kernel = next.kernel.load(std::memory_order_acquire);
  return kernel ? kernel : BindLineKernel(next);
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
