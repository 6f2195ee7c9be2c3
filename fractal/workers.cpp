#include "fractal/workers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "exec.h"

namespace {

// One word tells every worker that a round began and how many workers it
// needs: a single store from the main thread reaches all of them at once
// (a store per worker, each taking its own cache line, held the last worker
// back by microseconds on every line). A worker the round does not need keeps
// waiting and goes to sleep in time. A worker reads the round's work after the
// word moved, and the main thread writes the next round's only after every
// worker of this one has finished, so the fields need no lock. A worker that
// found no round for a while sleeps on its own condition variable, and only a
// sleeper is woken (a wake costs tens of microseconds, a whole short line).
struct alignas(64) WorkerSlot {
  std::atomic<bool> sleeping{false};
  std::mutex lock;
  std::condition_variable wake;
};

// The round number above, the workers it needs in the low bits.
constexpr int HelperBits = 16;
alignas(64) std::atomic<uint64_t> RoundWord{0};
uint64_t WordOf(uint64_t round, int32_t helpers) {
  return round << HelperBits | static_cast<uint64_t>(helpers);
}
uint64_t RoundOf(uint64_t word) { return word >> HelperBits; }
int32_t HelpersOf(uint64_t word) {
  return static_cast<int32_t>(word & ((uint64_t{1} << HelperBits) - 1));
}

std::vector<std::thread> Workers;
std::unique_ptr<WorkerSlot[]> Slots;
bool WorkersStarted = false;
int32_t ThreadLimit = 0;

std::atomic<bool> Stopping{false};
uint64_t Round = 0;
void (*RoundWork)(void *) = nullptr;
void *RoundCtx = nullptr;
alignas(64) std::atomic<int32_t> Unfinished{0};

// A line follows the previous one within microseconds while an image is drawn:
// the workers look for it that long before they go to sleep.
constexpr auto SpinFor = std::chrono::microseconds(300);

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

int32_t Processors() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
  unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int32_t>(n) : 1;
}

// The round open without its caller: the call that ends it, run before the
// next round starts and before the pool stops.
void (*OpenRoundEnd)() = nullptr;

thread_local int32_t WorkerId = -1;

// Returns once ready() holds (or the pool stops), spinning first, then asleep
// until the main thread wakes the worker.
template <class Ready>
void SpinThenSleep(WorkerSlot &slot, Ready ready) {
  auto until = std::chrono::steady_clock::now() + SpinFor;
  for (int i = 0;; ++i) {
    if (ready() || Stopping.load()) return;
    Relax();
    if ((i & 255) != 0) continue;
    if (std::chrono::steady_clock::now() > until) break;
    // On a busy machine the spinning must not keep a working thread off its core.
    std::this_thread::yield();
  }
  std::unique_lock<std::mutex> lock(slot.lock);
  // Announced before the last look: the main thread stores its news, then
  // looks at this flag, so one of the two sees the other.
  slot.sleeping.store(true, std::memory_order_seq_cst);
  slot.wake.wait(lock, [&] { return ready() || Stopping.load(); });
  slot.sleeping.store(false, std::memory_order_relaxed);
}

// Waits until a round after seen needs worker id (or the pool stops); returns
// the round.
uint64_t AwaitRound(WorkerSlot &slot, int32_t id, uint64_t seen) {
  uint64_t round = seen;
  SpinThenSleep(slot, [&] {
    const uint64_t word = RoundWord.load(std::memory_order_seq_cst);
    if (RoundOf(word) != seen && id < HelpersOf(word)) round = RoundOf(word);
    return round != seen;
  });
  return round;
}

// Wakes a worker if it sleeps: after the round word moved (or the pool stops).
void Wake(WorkerSlot &slot) {
  if (slot.sleeping.load(std::memory_order_seq_cst)) {
    // Taken once, so that the sleeper is inside its wait before the notice.
    { std::lock_guard<std::mutex> hold(slot.lock); }
    slot.wake.notify_one();
  }
}

void WorkerLoop(int32_t id) {
  WorkerId = id;
  WorkerSlot &slot = Slots[id];
  uint64_t seen = 0;
  for (;;) {
    seen = AwaitRound(slot, id, seen);
    if (Stopping.load()) return;
    RoundWork(RoundCtx);
    Unfinished.fetch_sub(1, std::memory_order_release);
  }
}

void StartWorkers() {
  WorkersStarted = true;
  const int32_t wanted = Processors() - 1;
  if (wanted <= 0) return;
  Slots = std::make_unique<WorkerSlot[]>(wanted);
  for (int32_t id = 0; id < wanted; ++id) {
    try {
      Workers.emplace_back(WorkerLoop, id);
    } catch (const std::system_error &) {
      break;  // fewer threads, the same bits
    }
  }
  std::atexit(StopLineThreads);
}

bool AllFinished(void *) { return Unfinished.load(std::memory_order_acquire) == 0; }

}  // namespace

// A round still open ends as the workers see Stopping.
void StopLineThreads() {
  Stopping.store(true);
  WakeSleepers();
  for (std::thread &t : Workers) t.join();
  Workers.clear();
}

int32_t LineThreads() {
  if (!WorkersStarted) StartWorkers();
  int32_t all = static_cast<int32_t>(Workers.size()) + 1;
  return ThreadLimit > 0 && ThreadLimit < all ? ThreadLimit : all;
}

void LimitLineThreads(int32_t count) { ThreadLimit = count; }

int32_t StartRound(void (*work)(void *), void *ctx, void (*end)()) {
  if (OpenRoundEnd) OpenRoundEnd();
  const int32_t helpers = LineThreads() - 1;
  RoundWork = work;
  RoundCtx = ctx;
  Unfinished.store(helpers, std::memory_order_relaxed);
  // A round of no workers is a round too: WakeSleepers then leaves every
  // worker asleep.
  ++Round;
  RoundWord.store(WordOf(Round, helpers), std::memory_order_seq_cst);
  WakeSleepers();
  OpenRoundEnd = end;
  return helpers;
}

void FinishRound() {
  OpenRoundEnd = nullptr;
  WaitForWorkers(AllFinished, nullptr);
}

void ShareWork(void (*work)(void *), void *ctx) {
  StartRound(work, ctx, nullptr);
  work(ctx);
  FinishRound();
}

// Only the workers of the round: another one woken finds nothing to do and
// goes back to sleep, and with the lines posted one by one to a round of
// fewer threads that cost more than the lines.
void WakeSleepers() {
  const size_t round = static_cast<size_t>(HelpersOf(RoundWord.load(std::memory_order_seq_cst)));
  const size_t woken = Stopping.load() ? Workers.size() : std::min(round, Workers.size());
  for (size_t id = 0; id < woken; ++id) Wake(Slots[id]);
}

void AwaitChange(const std::atomic<uint64_t> &word, uint64_t seen) {
  SpinThenSleep(Slots[WorkerId], [&] { return word.load(std::memory_order_seq_cst) != seen; });
}

bool WorkersStopping() { return Stopping.load(); }
