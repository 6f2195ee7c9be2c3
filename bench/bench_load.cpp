/*
 * Forks child processes that spin, and keeps their pids in one list from which they are later
 * killed and reaped.
 */
#include "bench_load.h"

#include <vector>

#if defined(__linux__)
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

#if defined(__linux__)
std::vector<pid_t> Spinners;

[[noreturn]] void Spin() {
  // Killed with the benchmark should it end without stopping the load.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  for (;;) asm volatile("" ::: "memory");
}
#endif

}  // namespace

int32_t StartCompetingLoad(int32_t count) {
#if defined(__linux__)
  for (int32_t i = 0; i < count; ++i) {
    const pid_t pid = fork();
    if (pid == 0) Spin();
    // A failed fork is passed over, so the number returned can be below count.
    if (pid > 0) Spinners.push_back(pid);
  }
  return static_cast<int32_t>(Spinners.size());
#else
  (void)count;
  return 0;
#endif
}

void StopCompetingLoad() {
#if defined(__linux__)
  // All are killed before the first wait, so none spins on meanwhile.
  for (pid_t pid : Spinners) kill(pid, SIGKILL);
  for (pid_t pid : Spinners) waitpid(pid, nullptr, 0);
  Spinners.clear();
#endif
}
