#include "fractal/stream.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "exec.h"

#include "display/windows.h"
#include "fractal/workers.h"
#include "shared/view.h"

namespace {

LineStream Stream;
bool Open = false;
int32_t Threads = 0;
// Numbers only grow, across streams too, so that a slot's number is never
// one it held before while a thread may still look at it.
uint32_t NextNumber = 0;
uint32_t Claimed = 0;  // the oldest line not yet handed to the driver
uint32_t FirstNumber = 0;  // the stream's first line
int32_t Rows[StreamSlots];
std::vector<uint16_t> Indices[StreamSlots];
// The imaginary part of every row of the image as the stream opened, for the
// rows the workers post: they read no program variable.
std::vector<double> RowIm;
// The driver's last rules for the lines the workers post, and the number of
// the newest line completed (its figures are read as a line is bound).
AheadRules Ahead;
std::atomic<uint32_t> NewestDone{0};
// Posting, by the driver or a worker, and binding a worker's line to a
// kernel: NextNumber, Rows, the slots posted, the rules and the figures
// above. The main thread alone writes the rest.
std::mutex PostLock;

int64_t Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool Matches(const LineConstants &k) {
  return Open && Threads == LineThreads() && SameConstants(Stream.proto, k);
}

// Under PostLock.
void Post(double im, int32_t row, LaneKernel kernel, bool cycleTest) {
  const uint32_t n = NextNumber;
  LineJob &line = Stream.slot[n % StreamSlots];
  line.k = Stream.proto;
  line.im = im;
  line.index = Indices[n % StreamSlots].data();
  // Written out by the driver's thread: the colour table may change while
  // a line ahead is computed.
  line.out = nullptr;
  line.table = nullptr;
  line.number = n;
  line.postedAt = Now();
  line.cycleTest = cycleTest;
  line.kernel.store(kernel, std::memory_order_relaxed);
  line.steps.store(0, std::memory_order_relaxed);
  line.done.store(0, std::memory_order_relaxed);
  line.next.store(uint64_t{n} << 32, std::memory_order_release);
  Rows[n % StreamSlots] = row;
  NextNumber = n + 1;
  Stream.word.store(NextNumber, std::memory_order_seq_cst);
  WakeSleepers();
}

// The row after the newest line posted, when the image has one; else -1.
// Under PostLock.
int32_t RowAfterNewest() {
  const int32_t row = Rows[(NextNumber - 1) % StreamSlots];
  return row >= 0 && row + 1 < static_cast<int32_t>(RowIm.size()) ? row + 1 : -1;
}

// A line's last pixels take microseconds while other threads find nothing
// left to take; a thread the system has preempted holds them for
// milliseconds. Only after this long, and after as long as the latest line
// took from its posting to its end, do the idle threads post rows ahead
// themselves: otherwise the driver posts them, with its choices as they
// follow the lines. With half the processors busy with other work, 50 us drew
// the full set at 256 and 4096 on 15 threads 2-4x faster than 200 us (batches
// of 128 and 256, one set of runs at a load of 12-17). Waiting also as long as
// the latest line took drew the full sets at 256 and 4096 and the seahorse at
// 4096 on 15 threads 1.02-1.30x faster than 50 us alone, quiet and with half
// the processors busy (medians of 5 alternating runs at a load of 12-17).
constexpr int64_t PostAfterNs = 50000;
std::atomic<int64_t> LineLatency{0};

// For any thread whose lanes ran out of posted lines: posts the next row, its
// kernel to be chosen as a thread starts on it, while a slot is free and the
// driver's next line is posted (one it has not yet posted may be another than
// the one after the newest). The driver may be the thread held up, between
// two of its lines. Returns whether it posted one.
bool PostTheNextRow() {
  std::lock_guard<std::mutex> hold(PostLock);
  if (Stream.word.load(std::memory_order_relaxed) & StreamClosed) return false;
  // The slot of the line the driver has in hand (claimed - 1) stays its own
  // until it asks for the next.
  const uint32_t claimed = Stream.claimed.load(std::memory_order_acquire);
  if (NextNumber == claimed || NextNumber - claimed >= StreamSlots - 1) return false;
  const int32_t row = RowAfterNewest();
  if (row < 0) return false;
  Post(RowIm[row], row, nullptr, false);
  return true;
}

// Spins until done() holds or PostAfter has passed; returns done(). On a busy
// machine the spinning must not keep a working thread off its core: it yields
// now and then.
template <class Done>
bool DoneWithinPostAfter(Done done) {
  const int64_t until = Now() + std::max(PostAfterNs, LineLatency.load(std::memory_order_relaxed));
  for (int i = 1;; ++i) {
    if (done()) return true;
    if ((i & 255) == 0) {
      if (Now() > until) return done();
      std::this_thread::yield();
    }
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
  }
}

// A worker's part: every line posted, until the stream closes. The word is
// read before the kernel looks for lines, so a line posted after that look
// changes it and is not slept through. A thread runs one kernel at a time: at
// a line of another, its lanes run dry and it changes kernels.
void ServeStream(void *) {
  // Just before the oldest line that may have pixels left, with no line: the
  // slot of that number may hold a line of an earlier stream, of another width.
  LineSource src{&Stream.proto, &Stream, nullptr,
                 Stream.claimed.load(std::memory_order_acquire) - 1};
  for (;;) {
    const uint64_t word = Stream.word.load(std::memory_order_acquire);
    if ((word & StreamClosed) || WorkersStopping()) return;
    if (const LaneKernel next = KernelAfter(src)) src.running = next;
    if (src.running) src.running(src);
    const LaneKernel next = KernelAfter(src);
    if (next && next != src.running) continue;
    const auto changed = [&] { return Stream.word.load(std::memory_order_acquire) != word; };
    if (!DoneWithinPostAfter(changed) && !PostTheNextRow()) AwaitChange(Stream.word, word);
  }
}

void OpenStream(const LineConstants &proto) {
  Stream.proto = proto;
  Threads = LineThreads();
  for (std::vector<uint16_t> &index : Indices)
    if (index.size() < static_cast<size_t>(proto.width)) index.resize(proto.width);
  RowIm.resize(FarEdge > 0 ? FarEdge : 0);
  for (int32_t row = 0; row < FarEdge; ++row) RowIm[row] = LineY(row);
  Claimed = FirstNumber = NextNumber;
  NewestDone.store(NextNumber - 1, std::memory_order_relaxed);
  Stream.claimed.store(Claimed, std::memory_order_release);
  Stream.word.store(NextNumber, std::memory_order_seq_cst);
  StartRound(ServeStream, nullptr, CloseStream);
  Open = true;
}

// The rows after the newest line posted, while the image has them, with the
// driver's choice. Under PostLock.
void PostAhead(LaneKernel kernel, bool cycleTest) {
  int32_t row = Rows[(NextNumber - 1) % StreamSlots];
  while (row >= 0 && row + 1 < FarEdge && NextNumber - Claimed <= StreamAhead) {
    ++row;
    Post(LineY(row), row, kernel, cycleTest);
  }
}

// Whether the driver's next line, if one is posted, is at im.
bool LookedAheadTo(double im) {
  std::lock_guard<std::mutex> hold(PostLock);
  return Claimed == NextNumber ||
         std::bit_cast<uint64_t>(Stream.slot[Claimed % StreamSlots].im) == std::bit_cast<uint64_t>(im);
}

bool LineDone(void *ctx) {
  const LineJob &line = *static_cast<const LineJob *>(ctx);
  return line.done.load(std::memory_order_acquire) == line.k.width;
}

// The driver's line, posted now if it is not yet, and the rows ahead.
LineJob &PostedLine(double im, int32_t row, LineChoice now, const AheadRules &ahead) {
  std::lock_guard<std::mutex> hold(PostLock);
  Ahead = ahead;
  if (Claimed == NextNumber) Post(im, row, now.kernel, now.cycleTest);
  LineJob &line = Stream.slot[Claimed % StreamSlots];
  PostAhead(now.kernel, now.cycleTest);
  return line;
}

// The driver's thread on its line and the lines after it until its line is
// done: on all those posted when it is alone, else as far as it can post
// more while other threads hold its line's last pixels.
void ComputeTowards(LineJob &line) {
  const bool alone = Threads == 1;
  LineSource src{&Stream.proto, &Stream, &line, line.number};
  if (alone) {
    std::lock_guard<std::mutex> hold(PostLock);
    src.until = &Stream.slot[(NextNumber - 1) % StreamSlots];
  } else {
    src.until = &line;
  }
  // A line posted without a kernel that no thread has started yet gets one now.
  const LaneKernel kernel = line.kernel.load(std::memory_order_acquire);
  src.running = kernel ? kernel : BindLineKernel(line);
  for (;;) {
    src.running(src);
    if (alone || LineDone(&line)) return;
    if (const LaneKernel next = KernelAfter(src)) {
      src.running = next;
      continue;
    }
    if (DoneWithinPostAfter([&] { return LineDone(&line); }) || !PostTheNextRow()) return;
  }
}

}  // namespace

LaneKernel BindLineKernel(LineJob &line) {
  std::lock_guard<std::mutex> hold(PostLock);
  if (const LaneKernel bound = line.kernel.load(std::memory_order_relaxed)) return bound;
  // The newest line completed, unless its slot holds a later one now (or, as
  // the stream opened, one of an earlier stream): then the figures of no line.
  const uint32_t newest = NewestDone.load(std::memory_order_acquire);
  const LineJob &done = Stream.slot[newest % StreamSlots];
  const bool known = newest - FirstNumber < uint32_t{1} << 31 && done.number == newest &&
                     done.done.load(std::memory_order_acquire) == done.k.width;
  const LineFigures f = known ? FiguresOf(done) : LineFigures{};
  const bool shortOrbits = f.width > 0 && f.work < int64_t{Ahead.shortBelow} * f.width;
  const bool cycles = Ahead.worthShare > 0 ? f.never * Ahead.worthShare >= f.work : Ahead.cycleTest;
  const LineChoice &choice = Ahead.choice[shortOrbits][cycles];
  line.cycleTest = choice.cycleTest;
  line.kernel.store(choice.kernel, std::memory_order_release);
  return choice.kernel;
}

AheadRules EveryLineAhead(LineChoice choice) {
  AheadRules rules;
  for (auto &shortOrbits : rules.choice)
    for (LineChoice &c : shortOrbits) c = choice;
  rules.cycleTest = choice.cycleTest;
  return rules;
}

void LineCompleted(const LineJob &line, uint32_t number, int64_t postedAt) {
  // Lines computed alone are no slot's.
  if (&line < Stream.slot || &line >= Stream.slot + StreamSlots) return;
  LineLatency.store(Now() - postedAt, std::memory_order_relaxed);
  uint32_t newest = NewestDone.load(std::memory_order_relaxed);
  while (number - newest < uint32_t{1} << 31 &&
         !NewestDone.compare_exchange_weak(newest, number, std::memory_order_release,
                                           std::memory_order_relaxed)) {
  }
}

void CloseStream() {
  if (!Open) return;
  Open = false;
  {
    std::lock_guard<std::mutex> hold(PostLock);
    const uint32_t width = static_cast<uint32_t>(Stream.proto.width);
    for (uint32_t n = Claimed; n != NextNumber; ++n)
      Stream.slot[n % StreamSlots].next.store(uint64_t{n} << 32 | width, std::memory_order_release);
    Stream.word.store(NextNumber | StreamClosed, std::memory_order_seq_cst);
  }
  WakeSleepers();
  FinishRound();
}

const LineJob &StreamLine(const LineConstants &proto, LineChoice now, const AheadRules &ahead,
                          double im, int32_t row) {
  if (!Matches(proto)) {
    CloseStream();
    OpenStream(proto);
  }
  if (!LookedAheadTo(im)) {
    // Not the line looked ahead to: the lines ahead are of no use.
    CloseStream();
    OpenStream(proto);
  }
  LineJob &line = PostedLine(im, row, now, ahead);
  // Without workers this thread computes the lines ahead itself, all of those
  // posted in one go: its lanes run dry once in so many lines, not at the end
  // of each, where a line's slowest pixels held the other lanes idle (a
  // quarter of the lane steps of the full set at 4096). A line done in an
  // earlier go is only handed over. With workers it goes on with the lines
  // after its own rather than wait for its line's last pixels.
  if (!LineDone(&line)) ComputeTowards(line);
  WaitForWorkers(LineDone, &line);
  Claimed = line.number + 1;
  Stream.claimed.store(Claimed, std::memory_order_release);
  return line;
}

int32_t StreamLinesAhead() {
  std::lock_guard<std::mutex> hold(PostLock);
  return Open ? static_cast<int32_t>(NextNumber - Claimed) : 0;
}
