// The status line's state: notices, the image's progress and the precision
// warning, composed into one line that the backend shows when it changes. The
// program's calls only note what happened (the clock is read once an image, never
// a line); the pump shows the line.
#include "status.h"

#include <chrono>
#include <cstdio>
#include <deque>

#include "internal.h"
#include "status_text.h"

namespace host {
namespace {

using Steady = std::chrono::steady_clock;
constexpr auto kNoticeShows = std::chrono::seconds(4);
// The title follows the drawing ten times a second; the console gets the
// progress twice a second at most, and every notice.
constexpr auto kTitleEvery = std::chrono::milliseconds(100);
constexpr auto kConsoleEvery = std::chrono::milliseconds(500);
// Images quicker than this leave the console alone: a line for each would bury
// the messages that matter.
constexpr double kQuietImage = 1.0;

struct StatusState {
  bool wanted = false;  // the backend shows a status line
  std::string notice;
  bool noticeFresh = false;  // not shown yet: its time starts when it shows
  Steady::time_point noticeUntil;
  std::deque<std::string> toConsole;  // notices not yet printed
  bool drawing = false;
  int line = 0, lines = 0;
  Steady::time_point imageStart;
  double lastSeconds = -1;  // the last complete image's time, -1 none
  bool beyond = false;
  bool deep = false;  // the deep path draws the image
  std::string facts, note, activity;
  bool quiet = false;  // the line as composed is for the title only
  std::string shown;
  Steady::time_point lastTitle, lastConsole;
  std::string printed;
  size_t filesSeen = 0;
};

StatusState &Status() {
  static StatusState state;
  return state;
}

double Since(Steady::time_point start, Steady::time_point now) {
  return std::chrono::duration<double>(now - start).count();
}

void Notice(const std::string &text, bool echo) {
  StatusState &s = Status();
  if (!s.wanted) return;
  s.notice = text;
  s.noticeFresh = true;
  if (echo)
    s.toConsole.push_back(text);
  else
    s.printed = text;  // on the console already
}

void TakeSavedFiles(bool downloads) {
  StatusState &s = Status();
  const auto &files = CompletedFiles();
  while (s.filesSeen < files.size()) Notice(SavedText(files[s.filesSeen++].name, downloads), true);
}

// A notice stands alone; the image's progress or time, and what the user is
// doing, come with what the image shows.
std::string Compose(StatusState &s, Steady::time_point now) {
  if (s.noticeFresh) {
    s.noticeFresh = false;
    s.noticeUntil = now + kNoticeShows;
  }
  std::string text;
  s.quiet = false;
  const bool notice = !s.notice.empty() && now < s.noticeUntil;
  if (notice) {
    text = s.notice;
    s.quiet = true;  // printed as it came
  } else if (!s.activity.empty()) {
    text = s.activity;
  } else if (s.drawing) {
    const double seconds = Since(s.imageStart, now);
    text = DrawingText(s.line + 1, s.lines, seconds);
    s.quiet = seconds < kQuietImage;
  } else if (s.lastSeconds >= 0) {
    text = DoneText(s.lastSeconds);
    s.quiet = s.lastSeconds < kQuietImage;
  }
  if (!notice)
    for (const std::string *part : {&s.facts, &s.note})
      if (!part->empty()) text += (text.empty() ? "" : "; ") + *part;
  if (s.beyond) text += (text.empty() ? "" : "; ") + std::string(kBeyondPrecision);
  if (s.deep) text += (text.empty() ? "" : "; ") + std::string(kDeepPath);
  return text;
}

void Print(const std::string &text) { std::fprintf(stderr, "orvi: %s\n", text.c_str()); }

void Echo(StatusState &s, HostBackend &backend, const std::string &line,
          Steady::time_point now) {
  if (!backend.EchoesStatus()) {
    s.toConsole.clear();
    return;
  }
  for (; !s.toConsole.empty(); s.toConsole.pop_front()) {
    Print(s.toConsole.front());
    s.printed = s.toConsole.front();
    s.lastConsole = now;
  }
  if (s.quiet || line.empty() || line == s.printed || now - s.lastConsole < kConsoleEvery)
    return;
  Print(line);
  s.printed = line;
  s.lastConsole = now;
}

}  // namespace

void ResetStatus(bool wanted) {
  Status() = StatusState{};
  Status().wanted = wanted;
  Status().filesSeen = CompletedFiles().size();
}

void ConsoleLine(const std::string &text) { Notice(text, false); }

void ShowStatusLine(HostBackend &backend) {
  StatusState &s = Status();
  if (!s.wanted) return;
  const auto now = Steady::now();
  TakeSavedFiles(backend.OffersSaves());
  const bool urgent = s.noticeFresh || !s.toConsole.empty();  // a notice shows at once
  std::string line = Compose(s, now);
  if (line != s.shown && (urgent || now - s.lastTitle >= kTitleEvery)) {
    backend.ShowStatus(line);
    s.shown = line;
    s.lastTitle = now;
  }
  Echo(s, backend, line, now);
}

}  // namespace host

void HostStatus(const char *text) { host::Notice(text ? text : "", true); }

void HostImageStarts(int32_t lines, HostImageKind kind) {
  host::StatusState &s = host::Status();
  if (!s.wanted) return;
  const bool beyond = kind == HostImageKind::BeyondDoubles, deep = kind == HostImageKind::Deep;
  if (beyond && !s.beyond) s.toConsole.push_back(host::kBeyondPrecision);
  if (deep && !s.deep) s.toConsole.push_back(host::kDeepPath);
  s.beyond = beyond;
  s.deep = deep;
  s.drawing = true;
  s.note.clear();
  s.imageStart = host::Steady::now();
  s.line = 0;
  s.lines = lines;
}

void HostImageLine(int32_t line) { host::Status().line = line; }

void HostImageDone() {
  host::StatusState &s = host::Status();
  if (!s.wanted || !s.drawing) return;
  s.drawing = false;
  s.lastSeconds = host::Since(s.imageStart, host::Steady::now());
}

void HostImageFacts(double power, int32_t count, double magnification) {
  host::StatusState &s = host::Status();
  if (s.wanted) s.facts = host::FactsText(power, count, magnification);
}

void HostImageDeepFacts(double power, int32_t count, const char *magnification) {
  host::StatusState &s = host::Status();
  if (s.wanted) s.facts = host::FactsText(power, count, std::string(magnification));
}

void HostImageNote(const char *text) {
  host::StatusState &s = host::Status();
  if (s.wanted) s.note = text ? text : "";
}

// What the user begins now is worth more than a notice of what came before.
void HostActivity(const char *text) {
  host::StatusState &s = host::Status();
  if (!s.wanted) return;
  s.activity = text ? text : "";
  if (!s.activity.empty()) s.notice.clear();
}
