// Parsing the script language: a timeline of commands in waited ticks.
#include "script.h"

#include <cctype>
#include <cstring>
#include <sstream>

#include "internal.h"
#include "intuition.h"

namespace host {
namespace {

// Turns script text into a list of ScriptLine records, each stamped with the waited time at which
// it falls due. ParseScriptText strips comments and blanks, gives each line to a LineParser and
// moves a running due time forward at every wait, which yields no record of its own. LineParser
// picks the operation by the first word and fills the caller's ScriptLine in place; a reason for
// failure travels back up and ends the parse at the first bad line. The key tables serve that
// parser as well as RawKeyOf and ShiftedOf.
constexpr int64_t kTickMicros = 20000;
// The longest timeline a script may have; far beyond any run, and far enough from
// the end of int64_t that the start time and the machine's clock can be added.
constexpr int64_t kLongestMicros = int64_t{1} << 62;

// Keys of the keyboard by their raw codes, unshifted and shifted.
struct KeyRow {
  uint8_t first;
  const char *plain;
  const char *shifted;
};
// A key's raw code is the row's first code plus the character's position, so "e", at position 2 of
// the second row, is 0x12. Both strings of a row must keep the same length and order, since a
// position found in one is used for the other.
constexpr KeyRow kKeyRows[] = {
    {0x00, "`1234567890-=\\", "~!@#$%^&*()_+|"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x20, "asdfghjkl;'", "ASDFGHJKL:\""},
    {0x31, "zxcvbnm,./", "ZXCVBNM<>?"},
    {0x40, " ", " "},
};

// The keys that type nothing, by the names a script gives them.
struct NamedKey {
  const char *name;
  uint8_t rawKey;
};
constexpr NamedKey kNamedKeys[] = {
    {"escape", RAWKEY_ESCAPE}, {"home", RAWKEY_HOME},       {"left", RAWKEY_LEFT},
    {"right", RAWKEY_RIGHT},   {"up", RAWKEY_UP},           {"down", RAWKEY_DOWN},
    {"f2", RAWKEY_F2},         {"back", RAWKEY_MOUSE_BACK}, {"forward", RAWKEY_MOUSE_FORWARD},
};

// The modifiers a script may hold around a button or a key.
struct Modifier {
  const char *prefix;
  uint16_t qualifier;
};
constexpr Modifier kModifiers[] = {
    {"shift+", IEQUALIFIER_LSHIFT}, {"ctrl+", IEQUALIFIER_CONTROL}, {"alt+", IEQUALIFIER_LALT}};

// Takes decimal or 0x digits only, no sign; "0x1F" gives 1 * 16 + 15 = 31, and "010" is plain ten.
// The length limit and the check against max after every digit keep value from overflowing. On
// failure value may hold a partial result.
bool ParseNumber(const std::string &token, int64_t max, int64_t &value) {
  if (token.empty() || token.size() > 12) return false;
  int base = 10;
  size_t start = 0;
  if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
    base = 16;
    start = 2;
  }
  value = 0;
  for (size_t i = start; i < token.size(); ++i) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(token[i])));
    int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                : (base == 16 && c >= 'a' && c <= 'f') ? c - 'a' + 10
                                                        : -1;
    if (digit < 0) return false;
    value = value * base + digit;
    if (value > max) return false;
  }
  return true;
}

std::string Trim(const std::string &text) {
  const char *blanks = " \t\r\n";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Keeps a reference to the line it fills, so that line must outlive the parser. The words serve
// most commands; the whole text is kept beside them for menu names, whose inner spaces the split
// would lose.
class LineParser {
 public:
  LineParser(const std::string &text, ScriptLine &line) : text_(text), line_(line) {
    std::istringstream in(text);
    for (std::string word; in >> word;) words_.push_back(word);
  }

  // The command of the line, or empty for a blank line.
  std::string Command() const { return words_.empty() ? "" : words_[0]; }

  // Fills line_ (or waitTicks for a wait); false with a reason.
  bool Parse(int64_t &waitTicks, std::string &reason) {
    // In each chain Args comes before anything that indexes words_, as the && stops there when a
    // word is missing. Op always returns true, so it can stand first. A wait sets only waitTicks;
    // the other commands leave it as the caller set it.
    const std::string command = Command();
    if (command == "wait") return Args(1, reason) && Number(1, 0x7FFFFFFF, waitTicks, reason);
    if (command == "move" || command == "click")
      return Op(command == "move" ? ScriptOp::Move : ScriptOp::Click) && Args(2, reason) &&
             Int(1, 0xFFFF, line_.a, reason) && Int(2, 0xFFFF, line_.b, reason);
    if (command == "press" || command == "release")
      return Op(command == "press" ? ScriptOp::Press : ScriptOp::Release) &&
             Args(1, reason) && WhichButton(reason);
    if (command == "start") return Op(ScriptOp::Start) && Args(0, reason);
    // Must come before the numeric form: a slash anywhere makes the line a menu by name, even
    // "menu 1/2".
    if (command == "menu" && text_.find('/') != std::string::npos)
      return Op(ScriptOp::Menu) && MenuNames(reason);
    if (command == "menu")
      return Op(ScriptOp::Menu) && Args(2, reason, " (or MENU/ITEM as the menus show them)") &&
             Int(1, 30, line_.a, reason) && Int(2, 62, line_.b, reason);
    if (command == "key") return Op(ScriptOp::Key) && Args(1, reason) && Key(reason);
    if (command == "wheel") return Op(ScriptOp::Wheel) && Wheel(reason);
    if (command == "resize")
      return Op(ScriptOp::Resize) && Args(2, reason) && Int(1, 16384, line_.a, reason) &&
             Int(2, 16384, line_.b, reason);
    if (command == "quit") return Op(ScriptOp::Quit) && Args(0, reason);
    reason = "unknown command \"" + command + "\"";
    return false;
  }

 private:
  bool Op(ScriptOp op) {
    line_.op = op;
    return true;
  }

  bool Args(size_t count, std::string &reason, const char *otherwise = "") {
    if (words_.size() == count + 1) return true;
    reason = words_[0] + " takes " + std::to_string(count) +
             (count == 1 ? " argument" : " arguments") + otherwise;
    return false;
  }

  // "menu Changes/Magnify": the title and the item's label, each as the strip
  // shows it (inner spaces kept), split at the first slash.
  bool MenuNames(std::string &reason) {
    // Cutting four characters relies on the text being trimmed already, so that the command starts
    // at 0. Only the first slash splits: "menu View/In/Out" gives the title "View" and the item
    // "In/Out".
    const std::string path = Trim(text_.substr(std::strlen("menu")));
    const size_t slash = path.find('/');
    line_.title = Trim(path.substr(0, slash));
    line_.item = Trim(path.substr(slash + 1));
    if (!line_.title.empty() && !line_.item.empty()) return true;
    reason = "a menu by name is MENU/ITEM, as the menus show them (menu Changes/Magnify)";
    return false;
  }

  bool Number(size_t i, int64_t max, int64_t &value, std::string &reason) {
    if (ParseNumber(words_[i], max, value)) return true;
    reason = "\"" + words_[i] + "\" is not a number from 0 to " + std::to_string(max);
    return false;
  }

  // The narrowing is exact as long as max fits an int; value stays untouched on failure.
  bool Int(size_t i, int64_t max, int &value, std::string &reason) {
    int64_t wide = 0;
    if (!Number(i, max, wide, reason)) return false;
    value = static_cast<int>(wide);
    return true;
  }

  // Takes the modifiers off the front of word (ramiga+ only where allowed).
  std::string Unmodified(std::string word, bool ramiga) {
    // Passes repeat until one strips nothing, so modifiers may come in any order. A prefix is
    // taken only when something follows it: "ctrl++" leaves the key "+", while "ctrl+" alone stays
    // whole and is then refused as a key.
    for (bool found = true; found;) {
      found = false;
      for (const Modifier &m : kModifiers) {
        const std::string prefix = m.prefix;
        if (word.size() <= prefix.size() || word.compare(0, prefix.size(), prefix) != 0) continue;
        line_.qualifier |= m.qualifier;
        word = word.substr(prefix.size());
        found = true;
      }
      const std::string amiga = "ramiga+";
      if (ramiga && word.size() > amiga.size() && word.compare(0, amiga.size(), amiga) == 0) {
        line_.ramiga = true;
        word = word.substr(amiga.size());
        found = true;
      }
    }
    return word;
  }

  bool WhichButton(std::string &reason) {
    const std::string button = Unmodified(words_[1], false);
    if (button == "left" || button == "right" || button == "middle") {
      line_.button = button == "left"    ? Button::Left
                     : button == "right" ? Button::Right
                                         : Button::Middle;
      return true;
    }
    reason = "the button is left, right or middle, not \"" + words_[1] + "\"";
    return false;
  }

  bool Key(std::string &reason) {
    const std::string key = Unmodified(words_[1], true);
    // Named keys return here with shortcut still 0, since they type no character.
    for (const NamedKey &named : kNamedKeys) {
      if (key != named.name) continue;
      line_.rawKey = named.rawKey;
      return true;
    }
    // "K" and "k" give the same raw key and the same lower-case shortcut; a capital does not set
    // the Shift qualifier, only shift+ does.
    if (key.size() != 1 || !RawKeyOf(key[0], line_.rawKey)) {
      reason = "\"" + words_[1] +
               "\" is not one key (K, ramiga+K or a key's name: escape, "
               "home, left, right, up, down, f2, back, forward)";
      return false;
    }
    line_.shortcut = static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])));
    return true;
  }

  // "wheel away" or "wheel towards", and how many notches (one by default).
  bool Wheel(std::string &reason) {
    if (words_.size() < 2 || words_.size() > 3 || (words_[1] != "away" && words_[1] != "towards")) {
      reason = "wheel takes away or towards, and a number of notches";
      return false;
    }
    line_.a = 1;
    if (words_.size() == 3 && !Int(2, 100, line_.a, reason)) return false;
    // Away is negative: "wheel away 3" gives -3, and "wheel towards" alone gives 1.
    if (words_[1] == "away") line_.a = -line_.a;
    return true;
  }

  std::string text_;
  ScriptLine &line_;
  std::vector<std::string> words_;
};

}  // namespace

bool RawKeyOf(char c, uint8_t &rawKey) {
  for (const KeyRow &row : kKeyRows) {
    for (const char *keys : {row.plain, row.shifted}) {
      const char *at = std::strchr(keys, c);
      // strchr also finds the terminating zero, so without the test for 0 a null character would
      // count as a key.
      if (c != 0 && at) {
        rawKey = static_cast<uint8_t>(row.first + (at - keys));
        return true;
      }
    }
  }
  return false;
}

// Searches the plain strings only, so a character that is already shifted, such as "A", comes back
// unchanged.
char ShiftedOf(char plain) {
  for (const KeyRow &row : kKeyRows) {
    const char *at = plain ? std::strchr(row.plain, plain) : nullptr;
    if (at) return row.shifted[at - row.plain];
  }
  return plain;
}

// Appends to lines without clearing it; on failure the lines before the bad one are already there.
bool ParseScriptText(const std::string &text, const std::string &source, int64_t startMicros,
                     std::vector<ScriptLine> &lines, std::string &error) {
  // A byte-order mark some editors put first is no part of the first line.
  const char kMark[] = "\xEF\xBB\xBF";
  std::istringstream in(text.compare(0, 3, kMark) == 0 ? text.substr(3) : text);
  int64_t due = startMicros;
  int number = 0;
  for (std::string raw; std::getline(in, raw);) {
    // Counted before blank and comment lines are skipped, so messages give the number an editor
    // shows.
    ++number;
    std::string body = Trim(raw.substr(0, raw.find('#')));
    ScriptLine line;
    line.number = number;
    line.text = body;
    LineParser parser(body, line);
    if (parser.Command().empty()) continue;
    // Handled apart from LineParser because a file name may contain spaces; Parse would refuse the
    // command as unknown.
    if (parser.Command() == "screenshot") {
      line.op = ScriptOp::Screenshot;
      line.file = Trim(body.substr(std::strlen("screenshot")));
    }
    // Stays -1 unless the line is a wait, which tells "wait 0" from a command.
    int64_t waitTicks = -1;
    std::string reason;
    bool good = line.op == ScriptOp::Screenshot ? !line.file.empty()
                                                : parser.Parse(waitTicks, reason);
    if (!good && reason.empty()) reason = "screenshot takes a file name";
    // Compares in ticks by dividing the time left, because multiplying first could overflow. The
    // -1 of other commands always passes.
    if (good && waitTicks > (kLongestMicros - (due - startMicros)) / kTickMicros) {
      good = false;
      reason = "the waits add up to too long a time";
    }
    if (!good) {
      error = (source.empty() ? "script" : "script " + source + ",") + " line " +
              std::to_string(number) + ": " + Printable(reason);
      return false;
    }
    // "wait 50" adds 50 * 20000 micros, one second, to every later line; commands with no wait
    // between them share one due time.
    if (waitTicks >= 0) {
      due += waitTicks * kTickMicros;
      continue;
    }
    line.dueMicros = due;
    lines.push_back(line);
  }
  return true;
}

}  // namespace host
