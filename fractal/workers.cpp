#include "fractal/workers.h"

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

#include "host/exec.h"

namespace {

// Each worker waits for its own round number to move: the main thread moves
// only those of the workers a line needs, so the others stay asleep. A worker
// reads the round's work after its number moved and the main thread writes the
// next round's only after every worker of this one has finished, so the
// fields need no lock. A worker that found no round for a while sleeps on its
// own condition variable, and only a sleeper is woken (a wake costs tens of
// microseconds, a whole short line).
struct alignas(64) WorkerSlot {
  std::atomic<uint64_t> round{0};
  std::atomic<bool> sleeping{false};
  std::mutex lock;
  std::condition_variable wake;
};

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

// Waits until the slot's round moves past seen (or the pool stops), spinning
// first, then asleep.
void AwaitRound(WorkerSlot &slot, uint64_t seen) {
  auto moved = [&] {
    return slot.round.load(std::memory_order_seq_cst) != seen || Stopping.load();
  };
  auto until = std::chrono::steady_clock::now() + SpinFor;
  for (int i = 0;; ++i) {
    if (moved()) return;
    Relax();
    if ((i & 255) != 0) continue;
    if (std::chrono::steady_clock::now() > until) break;
    // On a busy machine the spinning must not keep a working thread off its core.
    std::this_thread::yield();
  }
  std::unique_lock<std::mutex> lock(slot.lock);
  // Announced before the last look: the main thread stores the round, then
  // looks at this flag, so one of the two sees the other.
  slot.sleeping.store(true, std::memory_order_seq_cst);
  slot.wake.wait(lock, moved);
  slot.sleeping.store(false, std::memory_order_relaxed);
}

// Moves a worker's round (or just wakes it, to stop) and wakes it if it sleeps.
void Release(WorkerSlot &slot, uint64_t round) {
  slot.round.store(round, std::memory_order_seq_cst);
  if (slot.sleeping.load(std::memory_order_seq_cst)) {
    // Taken once, so that the sleeper is inside its wait before the notice.
    { std::lock_guard<std::mutex> hold(slot.lock); }
    slot.wake.notify_one();
  }
}

void WorkerLoop(int32_t id) {
  WorkerSlot &slot = Slots[id];
  uint64_t seen = 0;
  for (;;) {
    AwaitRound(slot, seen);
    if (Stopping.load()) return;
    seen = slot.round.load(std::memory_order_acquire);
    RoundWork(RoundCtx);
    Unfinished.fetch_sub(1, std::memory_order_release);
  }
}

void StopWorkers() {
  Stopping.store(true);
  for (size_t id = 0; id < Workers.size(); ++id) Release(Slots[id], Slots[id].round.load());
  for (std::thread &t : Workers) t.join();
  Workers.clear();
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
  std::atexit(StopWorkers);
}

bool AllFinished(void *) { return Unfinished.load(std::memory_order_acquire) == 0; }

}  // namespace

int32_t LineThreads() {
  if (!WorkersStarted) StartWorkers();
  int32_t all = static_cast<int32_t>(Workers.size()) + 1;
  return ThreadLimit > 0 && ThreadLimit < all ? ThreadLimit : all;
}

void LimitLineThreads(int32_t count) { ThreadLimit = count; }

void ShareWork(void (*work)(void *), void *ctx) {
  const int32_t helpers = LineThreads() - 1;
  if (helpers > 0) {
    RoundWork = work;
    RoundCtx = ctx;
    Unfinished.store(helpers, std::memory_order_relaxed);
    ++Round;
    for (int32_t id = 0; id < helpers; ++id) Release(Slots[id], Round);
  }
  work(ctx);
  if (helpers > 0) WaitForWorkers(AllFinished, nullptr);
}
