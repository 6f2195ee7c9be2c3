// The script's timeline: lines become input events, as a user would make them,
// once the program has waited long enough for them.
#include <algorithm>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "script.h"

namespace host {
namespace {

// Far more than any session needs; beyond it a script is a mistake (a device,
// a wrong file) that would only fill the memory.
constexpr size_t kLargestScriptBytes = size_t{64} << 20;

struct Timeline {
  std::deque<ScriptLine> lines;
  int64_t lastDue = 0;
  // The script's timeline begins when the program first reads its input, so that
  // the waits of start-up (the clock measurement, opening the windows) do not eat
  // into it and a script's first line reaches windows that exist.
  bool started = false;
  bool running = false;  // applying lines now (an observer may poll)
  std::function<void(const std::string &)> observer;
};

Timeline &Script() {
  static Timeline timeline;
  return timeline;
}

void Say(const ScriptLine &line, const std::string &what) {
  std::fprintf(stderr, "orvi: script line %d (%s): %s\n", line.number, line.text.c_str(),
               what.c_str());
}

void Send(InputKind kind, int x, int y, Button button = Button::Left, uint16_t qualifier = 0) {
  InputEvent event{kind};
  event.x = x;
  event.y = y;
  event.button = button;
  event.qualifier = qualifier;
  Deliver(event);
}

void MoveTo(int x, int y) {
  if (ScreenWidth() > 0) x = std::clamp(x, 0, ScreenWidth() - 1);
  if (ScreenHeight() > 0) y = std::clamp(y, 0, ScreenHeight() - 1);
  Send(InputKind::Move, x, y);
}

void Buttons(InputKind kind, Button button, uint16_t qualifier = 0) {
  int x = 0, y = 0;
  PointerPosition(x, y);
  Send(kind, x, y, button, qualifier);
}

void SendKey(uint8_t rawKey, char shortcut, bool ramiga, uint16_t qualifier = 0) {
  InputEvent event{InputKind::Key};
  PointerPosition(event.x, event.y);
  event.rawKey = rawKey;
  event.shortcut = shortcut;
  event.ramiga = ramiga;
  event.qualifier = qualifier;
  Deliver(event);
}

// Only the key going down carries its character, so that a shortcut picks once.
void Key(const ScriptLine &line) {
  if (line.ramiga) FocusWindowWith(WindowNeed::Menus);
  if (line.ramiga) SendKey(kRightAmigaKey, 0, true);
  SendKey(line.rawKey, line.shortcut, line.ramiga, line.qualifier);
  SendKey(line.rawKey | kKeyReleased, 0, line.ramiga, line.qualifier);
  if (line.ramiga) SendKey(kRightAmigaKey | kKeyReleased, 0, false);
}

void Wheel(const ScriptLine &line) {
  InputEvent event{InputKind::Wheel};
  PointerPosition(event.x, event.y);
  event.wheel = line.a;
  Deliver(event);
}

void Click(int x, int y) {
  MoveTo(x, y);
  Buttons(InputKind::ButtonDown, Button::Left);
  Buttons(InputKind::ButtonUp, Button::Left);
}

// The start click: in the middle of the window where the program waits for it.
void Start(const ScriptLine &line) {
  int x = 0, y = 0;
  if (!MenuWindowMiddle(x, y)) return Say(line, "no window carries the program's menus");
  Click(x, y);
}

// A menu line by name picks what the same line by number would.
bool Places(const ScriptLine &line, int &menu, int &item) {
  menu = line.a;
  item = line.b;
  if (line.title.empty() || MenuPlaces(line.title, line.item, menu, item)) return true;
  const std::string title = "\"" + Printable(line.title) + "\"";
  Say(line, menu < 0 ? "the active window has no menu " + title
                     : "the menu " + title + " has no item \"" + Printable(line.item) + "\"");
  return false;
}

void Menu(const ScriptLine &line) {
  int x = 0, y = 0, menu = 0, item = 0;
  FocusWindowWith(WindowNeed::Menus);
  if (!Places(line, menu, item)) return;
  if (!MenuTitlePosition(menu, x, y)) return Say(line, "the active window has no such menu");
  MoveTo(x, y);
  Buttons(InputKind::ButtonDown, Button::Right);
  if (!MenuItemPosition(menu, item, x, y)) {
    Say(line, "the menu has no such item");
  } else {
    MoveTo(x, y);
  }
  Buttons(InputKind::ButtonUp, Button::Right);
}

void Resize(const ScriptLine &line) {
  int left, top, width, height, x, y;
  FocusWindowWith(WindowNeed::SizeGadget);
  if (!ActiveWindowBox(left, top, width, height) || !SizeGadgetPosition(x, y))
    return Say(line, "the active window has no size gadget");
  MoveTo(x, y);
  Buttons(InputKind::ButtonDown, Button::Left);
  MoveTo(x + line.a - width, y + line.b - height);
  Buttons(InputKind::ButtonUp, Button::Left);
}

void Apply(const ScriptLine &line) {
  switch (line.op) {
    case ScriptOp::Move:
      return MoveTo(line.a, line.b);
    case ScriptOp::Press:
    case ScriptOp::Release:
      return Buttons(line.op == ScriptOp::Press ? InputKind::ButtonDown : InputKind::ButtonUp,
                     line.button, line.qualifier);
    case ScriptOp::Click: return Click(line.a, line.b);
    case ScriptOp::Start: return Start(line);
    case ScriptOp::Menu:
      return Menu(line);
    case ScriptOp::Key:
      return Key(line);
    case ScriptOp::Wheel:
      return Wheel(line);
    case ScriptOp::Resize:
      return Resize(line);
    case ScriptOp::Screenshot: {
      std::string error;
      if (!Screenshot(line.file, error)) Say(line, error);
      return;
    }
    case ScriptOp::Quit:
      return CloseRequest(false);
  }
}

void Append(std::vector<ScriptLine> &lines) {
  Timeline &script = Script();
  for (ScriptLine &line : lines) script.lines.push_back(std::move(line));
  if (!script.lines.empty()) script.lastDue = script.lines.back().dueMicros;
}

}  // namespace

bool InstallScript(const std::string &text, const std::string &source, std::string &error) {
  std::vector<ScriptLine> lines;
  if (!ParseScriptText(text, source, 0, lines, error)) return false;
  ClearScript();
  Append(lines);
  return true;
}

bool LoadScriptText(const Options &options, std::string &text, std::string &error) {
  if (options.scriptFile.empty() || !options.scriptText.empty()) {
    text = options.scriptText;
    return true;
  }
  std::error_code failure;
  std::ifstream in;
  // A pipe serves as well as a file (--script <(...)); a folder does not.
  if (!std::filesystem::is_directory(options.scriptFile, failure))
    in.open(options.scriptFile, std::ios::binary);
  if (!in.is_open()) {
    error = "cannot read the script " + options.scriptFile;
    return false;
  }
  // Read in blocks up to the limit, so that an endless source (/dev/zero) ends.
  text.clear();
  std::vector<char> block(1 << 16);
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
    text.append(block.data(), static_cast<size_t>(in.gcount()));
    if (text.size() > kLargestScriptBytes) {
      error = "the script " + options.scriptFile + " is larger than " +
              std::to_string(kLargestScriptBytes >> 20) + " MiB";
      return false;
    }
  }
  if (in.bad()) {
    error = "cannot read the script " + options.scriptFile;
    return false;
  }
  return true;
}

// Reads the script once (it may come through a pipe) and keeps its text.
bool CheckScript(Options &options, std::string &error) {
  std::string text;
  std::vector<ScriptLine> lines;
  if (!LoadScriptText(options, text, error) ||
      !ParseScriptText(text, options.scriptFile, 0, lines, error))
    return false;
  options.scriptText = text;
  return true;
}

void ClearScript() {
  Timeline &script = Script();
  script.lines.clear();
  script.lastDue = 0;
  script.started = false;
}

void StartScriptClock() {
  Timeline &script = Script();
  if (script.started) return;
  script.started = true;
  const int64_t origin = WaitedMicros();
  for (ScriptLine &line : script.lines) line.dueMicros += origin;
  script.lastDue += origin;
}

bool RunDueScript() {
  Timeline &script = Script();
  if (script.running || !script.started) return false;
  script.running = true;
  bool ran = false;
  while (!script.lines.empty() && script.lines.front().dueMicros <= WaitedMicros()) {
    ScriptLine line = std::move(script.lines.front());
    script.lines.pop_front();
    Apply(line);
    NoteLineDelivered(line.text);
    if (script.observer) script.observer(line.text);
    ran = true;
  }
  script.running = false;
  return ran;
}

bool ScriptPending() { return !Script().lines.empty(); }

int64_t NextScriptMicros() {
  return Script().lines.empty() ? WaitedMicros() : Script().lines.front().dueMicros;
}

void QueueScript(const std::string &text) {
  std::vector<ScriptLine> lines;
  std::string error;
  StartScriptClock();
  int64_t start = std::max(Script().lastDue, WaitedMicros());
  if (!ParseScriptText(text, "", start, lines, error)) {
    ReportFault("QueueScript: " + error);
    return;
  }
  Append(lines);
  RunDueScript();
}

bool ScriptDone() { return Script().lines.empty(); }

void SetScriptObserver(std::function<void(const std::string &line)> observer) {
  Script().observer = std::move(observer);
}

}  // namespace host
