// The worker pool: every thread that takes part runs the work once, the caller
// among them; the call ends only when all have finished; the limit holds; the
// workers come back after they have gone to sleep; and the host call that the
// caller waits in ends as soon as the work is done.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "exec.h"

#include "fractal/workers.h"

namespace {

struct Round {
  std::mutex lock;
  std::set<std::thread::id> threads;
  std::atomic<int> runs{0};
  std::atomic<int> finished{0};
};

// Each run stays a while, so that a call that returned early would show.
void Work(void *ctx) {
  Round *r = static_cast<Round *>(ctx);
  r->runs.fetch_add(1);
  {
    std::lock_guard<std::mutex> hold(r->lock);
    r->threads.insert(std::this_thread::get_id());
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  r->finished.fetch_add(1);
}

class SpeedWorkers : public testing::Test {
 protected:
  void TearDown() override { LimitLineThreads(0); }
};

TEST_F(SpeedWorkers, EveryThreadRunsTheWorkOnceAndTheCallWaitsForAll) {
  LimitLineThreads(0);
  const int32_t all = LineThreads();
  ASSERT_GE(all, 1);
  for (int32_t limit : {1, 2, 3, 0, 2}) {
    LimitLineThreads(limit);
    const int32_t threads = LineThreads();
    EXPECT_EQ(threads, limit == 0 || limit > all ? all : limit);
    for (int repeat = 0; repeat < 3; ++repeat) {
      Round r;
      ShareWork(Work, &r);
      EXPECT_EQ(r.finished.load(), threads) << "limit " << limit << ": returned before the end";
      EXPECT_EQ(r.runs.load(), threads) << "limit " << limit;
      EXPECT_EQ(r.threads.size(), static_cast<size_t>(threads)) << "limit " << limit;
      EXPECT_EQ(r.threads.count(std::this_thread::get_id()), 1u) << "the caller takes part";
    }
  }
}

TEST_F(SpeedWorkers, SleepingWorkersComeBack) {
  LimitLineThreads(0);
  const int32_t threads = LineThreads();
  for (int pause : {0, 5, 50}) {
    // Longer than the workers look for a new line before they sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    Round r;
    ShareWork(Work, &r);
    EXPECT_EQ(r.threads.size(), static_cast<size_t>(threads)) << "after " << pause << " ms";
    EXPECT_EQ(r.finished.load(), threads);
  }
}

TEST_F(SpeedWorkers, WorkersLeftOutOfRoundsComeBackWhenNeeded) {
  // Rounds that need one helper, with pauses in which the others fall asleep,
  // then rounds that need every thread, awake and asleep.
  for (int32_t limit : {2, 2, 0, 1, 0}) {
    LimitLineThreads(limit);
    const int32_t threads = LineThreads();
    for (int pause : {0, 50}) {
      std::this_thread::sleep_for(std::chrono::milliseconds(pause));
      Round r;
      ShareWork(Work, &r);
      EXPECT_EQ(r.runs.load(), threads) << "limit " << limit << " after " << pause << " ms";
      EXPECT_EQ(r.threads.size(), static_cast<size_t>(threads)) << "limit " << limit;
      EXPECT_EQ(r.finished.load(), threads);
    }
  }
}

TEST_F(SpeedWorkers, WaitingEndsWhenTheWorkIsDone) {
  std::atomic<bool> done{false};
  auto isDone = [](void *ctx) { return static_cast<std::atomic<bool> *>(ctx)->load(); };
  auto start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point doneAt;
  std::thread worker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    doneAt = std::chrono::steady_clock::now();
    done.store(true);
  });
  WaitForWorkers(isDone, &done);
  auto end = std::chrono::steady_clock::now();
  worker.join();
  EXPECT_TRUE(done.load());
  EXPECT_GE(end - start, std::chrono::milliseconds(30)) << "returned before the work was done";
  EXPECT_GE(end, doneAt);
  // How soon it returns after the work is done is a matter of speed, which the
  // whole-image benchmark measures; a timed bound here fails on a loaded machine.
}

}  // namespace
