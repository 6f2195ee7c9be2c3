// The headless backend's script parser on arbitrary text. A parse either fails
// with a message naming a line that exists, or gives lines whose fields are all
// in their ranges, in the order of their due times, none of them earlier than
// the start.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "script.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

int LineCount(const std::string &text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines + (text.empty() || text.back() == '\n' ? 0 : 1);
}

void CheckLine(const host::ScriptLine &line) {
  using host::ScriptOp;
  switch (line.op) {
    case ScriptOp::Move:
    case ScriptOp::Click:
      Require(line.a >= 0 && line.a <= 0xFFFF && line.b >= 0 && line.b <= 0xFFFF);
      break;
    case ScriptOp::Menu:  // by number, or by the labels the strip shows
      Require(!line.title.empty() ? !line.item.empty()
                                  : line.a >= 0 && line.a <= 30 && line.b >= 0 && line.b <= 62);
      break;
    case ScriptOp::Resize:
      Require(line.a >= 0 && line.a <= 16384 && line.b >= 0 && line.b <= 16384);
      break;
    case ScriptOp::Key:  // a character's key, or a key by its name (no character)
      Require((line.shortcut != 0 || line.rawKey != 0) && (line.rawKey & host::kKeyReleased) == 0);
      break;
    case ScriptOp::Wheel:  // up to 100 notches either way (none does nothing)
      Require(line.a >= -100 && line.a <= 100);
      break;
    case ScriptOp::Screenshot:
      Require(!line.file.empty());
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  const int64_t start = 1000;
  std::vector<host::ScriptLine> lines;
  std::string error;
  const bool good = host::ParseScriptText(text, "fuzz", start, lines, error);
  if (!good) {
    Require(!error.empty() && error.compare(0, 12, "script fuzz,") == 0);
    const size_t at = error.find(" line ");
    Require(at != std::string::npos);
    const int number = std::atoi(error.c_str() + at + 6);
    Require(number >= 1 && number <= LineCount(text));
    return 0;
  }
  int64_t due = start;
  int number = 0;
  for (const host::ScriptLine &line : lines) {
    Require(line.dueMicros >= due);
    Require(line.number > number && line.number <= LineCount(text));
    CheckLine(line);
    due = line.dueMicros;
    number = line.number;
  }
  return 0;
}
