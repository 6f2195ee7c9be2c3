// The script language of the headless runs: one command a line, parsed whole at
// start so that a bad line stops the run before anything happens.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "internal.h"

namespace host {

enum class ScriptOp {
  Move,
  Press,
  Release,
  Click,
  Start,
  Menu,
  Key,
  Wheel,
  Resize,
  Screenshot,
  Quit
};

struct ScriptLine {
  int64_t dueMicros = 0;  // waited time at which it applies
  int number = 0;         // line number in its text
  std::string text;       // the line without its comment, for messages and observers
  ScriptOp op = ScriptOp::Quit;
  int a = 0, b = 0;       // x y, menu item, width height, or the wheel's notches
  std::string title, item;  // a menu line by name: the labels the strip shows
  Button button = Button::Left;
  uint8_t rawKey = 0;
  char shortcut = 0;
  bool ramiga = false;
  uint16_t qualifier = 0;  // shift+, ctrl+, alt+ before a button or a key
  std::string file;
};

// Parses text; every line's due time counts from startMicros. False with
// "<where> line N: <reason>" in error at the first bad line.
bool ParseScriptText(const std::string &text, const std::string &source, int64_t startMicros,
                     std::vector<ScriptLine> &lines, std::string &error);

// The raw key code of a character on the keyboard, and whether there is one.
bool RawKeyOf(char c, uint8_t &rawKey);
// The character a key's plain character becomes with Shift ("=" gives "+"), or
// the character itself when the keyboard has no such pair.
char ShiftedOf(char plain);

}  // namespace host
