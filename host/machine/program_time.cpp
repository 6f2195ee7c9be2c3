// Program time: what the program spends waiting (Delay, busy polling) drives the
// script's timeline in both clock modes; with --clock fast it is also the only
// thing that moves the system time, so scripted runs repeat exactly.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <thread>

#include "dos.h"
#include "internal.h"

namespace host {
namespace {

using Steady = std::chrono::steady_clock;
constexpr int64_t kTickMicros = 20000;
// A loop that polls empty ports more often than this in a row, with nothing else
// in between, is waiting for input.
constexpr int kPollsBeforeWaiting = 8;
// Where the machine time of --clock fast starts (a fixed moment in 2023).
constexpr int64_t kFastStartMicros = 1700000000LL * 1000000;

struct ClockState {
  bool fast = false;
  bool ending = false;
  int64_t waited = 0;
  int emptyPolls = 0;
};

ClockState &Clock() {
  static ClockState state;
  return state;
}

std::function<int64_t()> &SystemTimeSource() {
  static std::function<int64_t()> source;
  return source;
}

// The next stretch of a sleep: until the layer must run again, or the script's
// next line is due, whichever comes first (at least a millisecond).
Steady::duration SleepStep() {
  int64_t step = PumpIntervalMicros();
  if (ScriptPending()) step = std::min(step, std::max<int64_t>(1000, NextScriptMicros() - Clock().waited));
  return std::chrono::microseconds(step);
}

// Sleeps for real, running the layer between stretches; the time slept is
// waited time from the moment it passes.
void SleepPumping(int64_t micros) {
  ClockState &clock = Clock();
  const int64_t base = clock.waited;
  const auto start = Steady::now();
  const auto end = start + std::chrono::microseconds(micros);
  for (;;) {
    auto now = Steady::now();
    auto slept = std::chrono::duration_cast<std::chrono::microseconds>(now - start).count();
    clock.waited = base + std::min<int64_t>(slept, micros);
    Pump();
    if (now >= end) break;
    std::this_thread::sleep_for(std::min<Steady::duration>(SleepStep(), end - now));
  }
}

}  // namespace

void StartClock(bool fast) {
  ClockState &clock = Clock();
  clock = ClockState{};
  clock.fast = fast;
  ResetWaiting();
}

int64_t WaitedMicros() { return Clock().waited; }

bool FastClock() { return Clock().fast; }

void NoteRunEnding() { Clock().ending = true; }

void NoteRunGoesOn() { Clock().ending = false; }

int64_t SystemMicros() {
  if (auto &source = SystemTimeSource()) return source();
  if (Clock().fast) return kFastStartMicros + Clock().waited;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

void SetSystemTimeSource(std::function<int64_t()> source) {
  SystemTimeSource() = std::move(source);
}

void NoteNotPolling() { Clock().emptyPolls = 0; }

bool FreeWaiting() {
  const ClockState &clock = Clock();
  return clock.fast && !ScriptPending() && (ActiveOptions().exitAfterScript || clock.ending);
}

void NoteEmptyPoll() {
  ClockState &clock = Clock();
  if (++clock.emptyPolls <= kPollsBeforeWaiting) return;
  WaitStep();
  ProgramWaits();
  if (clock.fast && ScriptPending()) {
    clock.waited = std::max(clock.waited, NextScriptMicros());
    Pump();
  } else if (FreeWaiting()) {
    clock.waited += 1000;
    Pump();
  } else {
    SleepPumping(1000);
  }
  ComputeResumes();
}

// A quiet wait on the fast clock lasts until the script's next line at once, in
// whole steps of the wait asked for (the line arrives when it would have).
int64_t FastWait(int64_t micros) {
  if (PollingWaitSteps() < 2) return micros;
  const int64_t gap = NextScriptMicros() - Clock().waited;
  return gap <= micros ? micros : (gap + micros - 1) / micros * micros;
}

void ProgramWaits() {
  ComputePauses();
  RepeatDesktopQuit();
  if (ActiveOptions().exitAfterScript && !ScriptPending() && PrivatePortsEmpty())
    CloseRequest(true);
}

}  // namespace host

void Delay(int32_t ticks) {
  host::ClockState &clock = host::Clock();
  host::WaitStep();
  host::NoteNotPolling();
  host::ProgramWaits();
  if (ticks <= 0) {
    host::Pump();
  } else if (clock.fast && host::ScriptPending()) {
    clock.waited += host::FastWait(ticks * host::kTickMicros);
    host::Pump();
  } else if (host::FreeWaiting()) {
    clock.waited += ticks * host::kTickMicros;
    host::Pump();
  } else {
    host::SleepPumping(ticks * host::kTickMicros);
  }
  host::ComputeResumes();
}
