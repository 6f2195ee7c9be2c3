#include "batch/interrupt.h"

#include <signal.h>

namespace {

volatile sig_atomic_t interrupted = 0;

void Note(int) { interrupted = 1; }

void Handle(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: a wait for the run returns at once
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

}  // namespace

void CatchInterrupts() {
  Handle(Note);
  // A file-size limit fails the write in hand (File too large), as in the
  // explorer, rather than killing the render.
  signal(SIGXFSZ, SIG_IGN);
}

bool Interrupted() { return interrupted != 0; }
