// Running the layer inside the program's waits and polls: the script's due lines
// always, the backend's events about every millisecond, a new frame at most 60
// times a second; a backend with neither is run once a tick while the program sleeps.
#include <chrono>
#include <new>

#include "internal.h"

namespace host {
namespace {

using Steady = std::chrono::steady_clock;
constexpr auto kPollEvery = std::chrono::milliseconds(1);
constexpr auto kFrameEvery = std::chrono::microseconds(1000000 / 60);
constexpr int64_t kIdlePumpMicros = 20000;  // a tick

struct PumpState {
  std::unique_ptr<HostBackend> backend;
  Steady::time_point lastPoll;
  Steady::time_point lastFrame;
  std::vector<InputEvent> events;
  std::vector<uint32_t> pixels;
  bool inside = false;  // the input handler may poll while it runs
  bool frameTaken = false;
};

// Never destroyed by the exit handlers: a library that ends the run itself (the
// X library, once its server has gone) would otherwise have the desktop window
// taken down on a display that is no longer there, which waits for it for ever.
// A run that ends as it should puts the backend away in MachineStop.
PumpState &State() {
  static PumpState *state = new PumpState;
  return *state;
}

// A backend with events to take or frames to show.
bool HasWork(const PumpState &state) {
  return state.backend && (state.backend->Polls() || state.backend->Shows());
}

void PollBackend(PumpState &state, Steady::time_point now) {
  if (now - state.lastPoll < kPollEvery) return;
  state.lastPoll = now;
  state.events.clear();
  state.backend->Poll(state.events);
  for (const InputEvent &event : state.events) Deliver(event);
}

void Present(PumpState &state, Steady::time_point now) {
  if (!state.backend->Shows() || now - state.lastFrame < kFrameEvery) return;
  state.lastFrame = now;
  bool changed = false;
  try {
    changed = ComposeScreen(state.pixels);
  } catch (const std::bad_alloc &) {
    // The screen goes on as it was; the frame is shown once there is room.
    state.pixels.clear();
    ReportShortage("not enough memory to show the screen");
    return;
  }
  if (changed || state.frameTaken)
    state.backend->Present(state.pixels, ScreenWidth(), ScreenHeight());
  state.frameTaken = false;
}

}  // namespace

void SetBackend(std::unique_ptr<HostBackend> backend) {
  PumpState &state = State();
  state.backend = std::move(backend);
  state.lastPoll = state.lastFrame = Steady::time_point{};
  const bool status = state.backend && state.backend->ShowsStatus();
  ResetStatus(status);
  CaptureConsole(status);
}

void FrameTaken() { State().frameTaken = true; }

void Deliver(const InputEvent &event) {
  ProbeSees(event);
  HandleInput(event);
}

int64_t PumpIntervalMicros() {
  return HasWork(State()) ? std::chrono::microseconds(kPollEvery).count() : kIdlePumpMicros;
}

void Pump() {
  PumpState &state = State();
  if (state.inside) return;
  state.inside = true;
  PassEndSignals();
  RunDueScript();
  if (HasWork(state)) {
    auto now = Steady::now();
    PollBackend(state, now);
    Present(state, now);
    ShowStatusLine(*state.backend);
  }
  state.inside = false;
}

}  // namespace host
