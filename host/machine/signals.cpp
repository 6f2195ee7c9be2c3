// Signals from outside: a request to end (SIGTERM, SIGINT, SIGHUP) closes the
// program as its close gadget does, between two of its steps, so that a save in
// progress completes first; a second Ctrl-C within 2 s ends at once, and so does
// a program that has not ended 10 s after the first request (it may be waiting
// for input that never comes). A file-size limit fails the write in hand (EFBIG)
// instead of killing the program.
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "internal.h"

namespace host {
namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr long long kSecondInterruptMillis = 2000;
constexpr int kInterruptedExit = 128 + SIGINT;
constexpr long long kGraceMillis = 10000;

volatile sig_atomic_t endAsked = 0;
volatile sig_atomic_t firstRequest = 0;  // the signal of the first request
volatile long long firstRequestAt = 0;   // and when it came
// When the last SIGINT came, in milliseconds of the monotonic clock (0: none).
volatile long long lastInterrupt = 0;
// The named file a save has in hand while it is not yet in its place: what an
// end at once must remove. Written only outside the handler, with the handler
// seeing either no name or a whole one.
char temporaryName[PATH_MAX];
volatile sig_atomic_t temporarySet = 0;

long long MonotonicMillis() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void OnEndSignal(int signal) {
  if (signal == SIGINT) {
    long long now = MonotonicMillis();
    if (lastInterrupt != 0 && now - lastInterrupt <= kSecondInterruptMillis)
      EndAtOnce(kInterruptedExit);
    lastInterrupt = now;
  }
  if (!firstRequest) {
    firstRequestAt = MonotonicMillis();
    firstRequest = signal;
  }
  endAsked = 1;
}

// The dispositions before, given back at the end (a test runner's own): the
// end signals', then SIGXFSZ's.
struct sigaction previous[sizeof kEndSignals / sizeof kEndSignals[0] + 1];

void SetDisposition(int signal, void (*handler)(int), struct sigaction *old) {
  struct sigaction action{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal, &action, old);
}

}  // namespace

void EndAtOnce(int code) {
  if (temporarySet) unlink(temporaryName);
  _exit(code);
}

void CatchSignals() {
  endAsked = 0;
  lastInterrupt = 0;
  firstRequest = 0;
  size_t i = 0;
  for (int signal : kEndSignals) SetDisposition(signal, OnEndSignal, &previous[i++]);
  SetDisposition(SIGXFSZ, SIG_IGN, &previous[i]);
}

void ReleaseSignals() {
  size_t i = 0;
  for (int signal : kEndSignals) sigaction(signal, &previous[i++], nullptr);
  sigaction(SIGXFSZ, &previous[i], nullptr);
}

void PassEndSignals() {
  if (firstRequest && MonotonicMillis() - firstRequestAt >= kGraceMillis)
    EndAtOnce(128 + firstRequest);
  if (!endAsked) return;
  endAsked = 0;
  DesktopQuit();
}

void NoteTemporary(const std::string &path) {
  temporarySet = 0;
  if (path.size() >= sizeof temporaryName) return;
  std::memcpy(temporaryName, path.c_str(), path.size() + 1);
  temporarySet = 1;
}

void ForgetTemporary() { temporarySet = 0; }

}  // namespace host
