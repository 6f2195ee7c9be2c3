#include "fractal/stream.h"

#include <bit>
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
int32_t Rows[StreamSlots];
std::vector<uint16_t> Indices[StreamSlots];

bool Matches(const LineConstants &k) {
  return Open && Threads == LineThreads() && SameConstants(Stream.proto, k);
}

// A worker's part: every line posted, until the stream closes. The word is
// read before the kernel looks for lines, so a line posted after that look
// changes it and is not slept through. A thread runs one kernel at a time: at
// a line posted for another, its lanes run dry and it changes kernels.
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
    if (!next || next == src.running) AwaitChange(Stream.word, word);
  }
}

void OpenStream(const LineConstants &proto) {
  Stream.proto = proto;
  Threads = LineThreads();
  Claimed = NextNumber;
  Stream.claimed.store(Claimed, std::memory_order_release);
  Stream.word.store(NextNumber, std::memory_order_seq_cst);
  StartRound(ServeStream, nullptr, CloseStream);
  Open = true;
}

void Post(double im, int32_t row, LaneKernel kernel, bool cycleTest) {
  const uint32_t n = NextNumber;
  LineJob &line = Stream.slot[n % StreamSlots];
  std::vector<uint16_t> &index = Indices[n % StreamSlots];
  const LineConstants &c = Stream.proto;
  if (index.size() < static_cast<size_t>(c.width)) index.resize(c.width);
  line.k = c;
  line.im = im;
  line.index = index.data();
  // Written out by the driver's thread: the colour table may change while
  // a line ahead is computed.
  line.out = nullptr;
  line.table = nullptr;
  line.number = n;
  line.kernel.store(kernel, std::memory_order_relaxed);
  line.cycleTest = cycleTest;
  line.steps.store(0, std::memory_order_relaxed);
  line.done.store(0, std::memory_order_relaxed);
  line.next.store(uint64_t{n} << 32, std::memory_order_release);
  Rows[n % StreamSlots] = row;
  NextNumber = n + 1;
  Stream.word.store(NextNumber, std::memory_order_seq_cst);
  WakeSleepers();
}

// The rows after the newest line posted, while the image has them.
void PostAhead(LaneKernel kernel, bool cycleTest) {
  int32_t row = Rows[(NextNumber - 1) % StreamSlots];
  while (row >= 0 && row + 1 < FarEdge && NextNumber - Claimed <= StreamAhead) {
    ++row;
    Post(LineY(row), row, kernel, cycleTest);
  }
}

bool LineDone(void *ctx) {
  const LineJob &line = *static_cast<const LineJob *>(ctx);
  return line.done.load(std::memory_order_acquire) == line.k.width;
}

}  // namespace

void CloseStream() {
  if (!Open) return;
  Open = false;
  const uint32_t width = static_cast<uint32_t>(Stream.proto.width);
  for (uint32_t n = Claimed; n != NextNumber; ++n)
    Stream.slot[n % StreamSlots].next.store(uint64_t{n} << 32 | width, std::memory_order_release);
  Stream.word.store(NextNumber | StreamClosed, std::memory_order_seq_cst);
  WakeSleepers();
  FinishRound();
}

const LineJob &StreamLine(const LineConstants &proto, LaneKernel kernel, bool cycleTest, double im,
                          int32_t row) {
  if (!Matches(proto)) {
    CloseStream();
    OpenStream(proto);
  }
  if (Claimed != NextNumber &&
      std::bit_cast<uint64_t>(Stream.slot[Claimed % StreamSlots].im) != std::bit_cast<uint64_t>(im)) {
    // Not the line looked ahead to: the lines ahead are of no use.
    CloseStream();
    OpenStream(proto);
  }
  if (Claimed == NextNumber) Post(im, row, kernel, cycleTest);
  const uint32_t n = Claimed;
  LineJob &line = Stream.slot[n % StreamSlots];
  // Without workers this thread computes the lines ahead itself, all of those
  // posted in one go: its lanes run dry once in so many lines, not at the end
  // of each, where a line's slowest pixels held the other lanes idle (a
  // quarter of the lane steps of the full set at 4096). A line done in an
  // earlier go is only handed over.
  PostAhead(kernel, cycleTest);
  const bool alone = Threads == 1;
  if (!alone || line.done.load(std::memory_order_acquire) != line.k.width) {
    // Rather than wait for the line's last pixels on other threads, this one
    // goes on with the lines after it until then.
    LineSource src{&Stream.proto, &Stream, &line, n};
    src.until = alone ? &Stream.slot[(NextNumber - 1) % StreamSlots] : &line;
    src.running = line.kernel.load(std::memory_order_relaxed);
    src.running(src);
  }
  WaitForWorkers(LineDone, &line);
  Claimed = n + 1;
  Stream.claimed.store(Claimed, std::memory_order_release);
  return line;
}

int32_t StreamLinesAhead() { return Open ? static_cast<int32_t>(NextNumber - Claimed) : 0; }
