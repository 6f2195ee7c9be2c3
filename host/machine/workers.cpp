// The program's main thread waiting for its worker threads: the layer goes on
// running meanwhile, so the window stays responsive during long lines.
#include <chrono>

#include "exec.h"
#include "internal.h"

namespace {

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

void WaitForWorkers(bool (*done)(void *), void *ctx) {
  using Steady = std::chrono::steady_clock;
  constexpr auto PumpEvery = std::chrono::milliseconds(1);
  // A line ends within a fraction of a millisecond: no sleeping here.
  auto last = Steady::now();
  while (!done(ctx)) {
    Relax();
    auto now = Steady::now();
    if (now - last >= PumpEvery) {
      host::Pump();
      last = now;
    }
  }
}
