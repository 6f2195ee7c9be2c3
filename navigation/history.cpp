// The views the window showed, for Back and Forward.
#include "navigation/history.h"

#include <algorithm>

#include "status.h"

#include "input/messages.h"
#include "navigation/views.h"

ViewRecord HistTab[HistSize];
int HistLen;
int HistPos;

namespace {

bool JoinNext;    // the next view noted joins the current entry's run
bool TopJoined;   // the current entry was noted after JoinHistory

void Append(const ViewRecord &view) {
  HistLen = HistLen == 0 ? 0 : HistPos + 1;
  if (HistLen == HistSize) {
    std::copy(HistTab + 1, HistTab + HistSize, HistTab);
    HistLen--;
  }
  HistTab[HistLen] = view;
  HistPos = HistLen++;
}

void Step(int by, const char *end) {
  const int to = HistPos + by;
  if (HistLen == 0 || to < 0 || to >= HistLen) {
    HostStatus(end);
    ClearCommand();
    return;
  }
  HistPos = to;
  TopJoined = false;
  ShowView(HistTab[HistPos]);
  // A view held deep past the range of doubles, shown in an area of another
  // size, takes new doubles: the entry is the view as shown now.
  if (!SameView(HistTab[HistPos], KeptView())) HistTab[HistPos] = KeptView();
}

}  // namespace

void NoteShownView() {
  const ViewRecord now = KeptView();
  const bool join = JoinNext;
  JoinNext = false;
  if (HistLen > 0 && SameView(HistTab[HistPos], now)) {
    TopJoined = TopJoined && join;
    return;
  }
  if (join && TopJoined && HistLen > 0)
    HistTab[HistPos] = now;
  else
    Append(now);
  TopJoined = join;
}

void JoinHistory() { JoinNext = true; }

void EndHistoryRun() { TopJoined = false; }

void Back() { Step(-1, "Back: this is the first view the window showed"); }

void Forward() { Step(1, "Forward: this is the last view the window showed"); }
