#include "fractal/workers.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

#include "host/exec.h"

namespace {

std::vector<std::thread> Workers;
bool WorkersStarted = false;
int32_t ThreadLimit = 0;

// One round is one shared line. The fields are written and read under
// RoundLock; Round itself is also read without it by the spinning workers.
std::mutex RoundLock;
std::condition_variable RoundWake;
std::atomic<uint64_t> Round{0};
std::atomic<bool> Stopping{false};
void (*RoundWork)(void *) = nullptr;
void *RoundCtx = nullptr;
int32_t RoundWorkers = 0;  // workers with an id below this take part
std::atomic<int32_t> Unfinished{0};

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

bool NewRound(uint64_t seen) { return Round.load(std::memory_order_acquire) != seen; }

// Waits for a round after seen, spinning first, then asleep.
void AwaitRound(uint64_t seen) {
  auto until = std::chrono::steady_clock::now() + SpinFor;
  for (int i = 0; !NewRound(seen) && !Stopping.load(std::memory_order_relaxed); ++i) {
    Relax();
    if ((i & 255) == 0 && std::chrono::steady_clock::now() > until) break;
  }
  std::unique_lock<std::mutex> lock(RoundLock);
  RoundWake.wait(lock, [&] { return NewRound(seen) || Stopping.load(); });
}

void WorkerLoop(int32_t id) {
  uint64_t seen = 0;
  for (;;) {
    AwaitRound(seen);
    void (*work)(void *);
    void *ctx;
    bool takesPart;
    {
      std::lock_guard<std::mutex> lock(RoundLock);
      if (Stopping.load()) return;
      seen = Round.load();
      work = RoundWork;
      ctx = RoundCtx;
      takesPart = id < RoundWorkers;
    }
    if (!takesPart) continue;
    work(ctx);
    Unfinished.fetch_sub(1, std::memory_order_release);
  }
}

void StopWorkers() {
  {
    std::lock_guard<std::mutex> lock(RoundLock);
    Stopping.store(true);
  }
  RoundWake.notify_all();
  for (std::thread &t : Workers) t.join();
  Workers.clear();
}

void StartWorkers() {
  WorkersStarted = true;
  int32_t wanted = Processors() - 1;
  for (int32_t id = 0; id < wanted; ++id) {
    try {
      Workers.emplace_back(WorkerLoop, id);
    } catch (const std::system_error &) {
      break;  // fewer threads, same bits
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
  int32_t helpers = LineThreads() - 1;
  if (helpers > 0) {
    std::lock_guard<std::mutex> lock(RoundLock);
    RoundWork = work;
    RoundCtx = ctx;
    RoundWorkers = helpers;
    Unfinished.store(helpers);
    Round.fetch_add(1);
  }
  if (helpers > 0) RoundWake.notify_all();
  work(ctx);
  if (helpers > 0) WaitForWorkers(AllFinished, nullptr);
}
