// How the program waits. A wait step (a Delay, or a pause in a busy poll) is
// quiet when since the step before the program took no message and either
// polled its ports or drew nothing: every such step is like the one before until
// new input comes. Quiet steps that poll let the fast clock skip to the script's
// next line at once; quiet steps of any kind end a run with --exit-after-script
// that waits for input a finished script will never give.
#include <cstdio>
#include <string>

#include "internal.h"

namespace host {
namespace {

constexpr int64_t kEndlessMicros = 10 * 1000000;

struct WaitingState {
  bool polled = false, took = false, drew = false;
  const MsgPort *port = nullptr;  // the last port polled empty
  int pollingSteps = 0;  // quiet steps in a row that polled
  int64_t quietSince = -1;  // waited time of the first quiet step after the script
};

WaitingState &Waiting() {
  static WaitingState state;
  return state;
}

[[noreturn]] void EndEndlessWait(const WaitingState &state) {
  std::string owner = state.polled ? PortOwner(state.port) : "";
  std::string what = owner.empty() ? "the pointer or a mouse button to move, polling no window"
                                   : "input at " + owner;
  std::fflush(stdout);
  std::fprintf(stderr,
               "orvi: the script is over and the program has read no input for 10 s of its "
               "waiting: it waits for %s\n",
               what.c_str());
  std::fflush(stderr);
  EndAtOnce(3);
}

}  // namespace

void ResetWaiting() { Waiting() = WaitingState{}; }
void NotePolledEmpty(const MsgPort *port) {
  Waiting().polled = true;
  Waiting().port = port;
}
void NoteInputRead() { Waiting().took = true; }
void NoteDrawing() { Waiting().drew = true; }

int PollingWaitSteps() { return Waiting().pollingSteps; }

void WaitStep() {
  WaitingState &state = Waiting();
  const bool quiet = !state.took && (state.polled || !state.drew);
  state.pollingSteps = quiet && state.polled ? state.pollingSteps + 1 : 0;
  if (state.pollingSteps > 0) NoteRunGoesOn();
  if (ActiveOptions().exitAfterScript && !ScriptPending() && quiet) {
    if (state.quietSince < 0) state.quietSince = WaitedMicros();
    if (WaitedMicros() - state.quietSince >= kEndlessMicros) EndEndlessWait(state);
  } else {
    state.quietSince = -1;
  }
  state.polled = state.took = state.drew = false;
}

}  // namespace host
