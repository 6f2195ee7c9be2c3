// The host's command line.
#include "main/options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>

#include "main/folder.h"

namespace host {
namespace {

// A whole token as a number, decimal or 0x-hexadecimal, within [min, max].
bool ToNumber(const std::string &text, long min, long max, long &value) {
  // strtol itself would skip a leading space and accept a sign, so both are turned away first.
  if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ') return false;
  // A bare "0x" is too short to count as hexadecimal; it is read as decimal, stops at the x and
  // fails below. Since the base is always given, a leading zero doesn't mean octal: "010" is ten.
  bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  char *end = nullptr;
  errno = 0;
  long parsed = std::strtol(text.c_str() + (hex ? 2 : 0), &end, hex ? 16 : 10);
  // In order: a number too large for long, characters left over as in "12a", and no digits at all.
  if (errno != 0 || *end != '\0' || end == text.c_str() + (hex ? 2 : 0)) return false;
  if (parsed < min || parsed > max) return false;
  value = parsed;
  return true;
}

bool ValidDepth(long depth) {
  return (depth >= 4 && depth <= 8) || depth == 15 || depth == 16 || depth == 24 ||
         depth == 32;
}

// Splits the text at its first two x's and gives the rest to the depth, so a fourth part makes the
// depth fail as a number. For "1024x768x24" start goes 0, 5, 9 and the pieces are "1024", "768"
// and "24".
bool ParseScreen(const std::string &text, Options &options, std::string &error) {
  long size[3];
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    size_t x = i < 2 ? text.find('x', start) : text.size();
    // The wide range lets a size such as 100x100x24 through to the checks below, whose messages
    // name the limits, instead of calling its form wrong.
    if (x == std::string::npos || !ToNumber(text.substr(start, x - start), 0, 99999, size[i])) {
      error = "--screen takes WIDTHxHEIGHTxDEPTH, such as 1024x768x24, not \"" + text + "\"";
      return false;
    }
    start = x + 1;
  }
  if (size[0] < 320 || size[0] > 16384 || size[1] < 200 || size[1] > 16384) {
    error = "--screen: the width is 320 to 16384 and the height 200 to 16384";
    return false;
  }
  if (!ValidDepth(size[2])) {
    error = "--screen: the depth is 4 to 8 (pens) or 15, 16, 24 or 32 (true colour)";
    return false;
  }
  // Options is written only once all three numbers have passed, so a refused size leaves the
  // earlier one whole.
  options.screenWidth = static_cast<int>(size[0]);
  options.screenHeight = static_cast<int>(size[1]);
  options.screenDepth = static_cast<int>(size[2]);
  return true;
}

// On failure result is left as it was and error names the option, so a handler only has to return
// false.
bool NumberOption(const std::string &name, const std::string &value, long min, long max,
                  long &result, std::string &error) {
  if (ToNumber(value, min, max, result)) return true;
  error = name + " takes a number from " + std::to_string(min) + " to " + std::to_string(max) +
          ", not \"" + value + "\"";
  return false;
}

using Handler = std::function<bool(const std::string &, Options &, std::string &)>;

// Options that take a value.
const std::map<std::string, Handler> &ValueOptions() {
  // Each handler checks its value and stores it in Options, or returns false with the message set.
  // ParseArguments looks names up here first, so adding an entry is enough for both "--name value"
  // and "--name=value" to work.
  static const std::map<std::string, Handler> handlers = {
      {"--screen", ParseScreen},
      {"--scale",
       [](const std::string &v, Options &o, std::string &e) {
         long n;
         if (!NumberOption("--scale", v, 1, 8, n, e)) return false;
         o.scale = static_cast<int>(n);
         return true;
       }},
      {"--script",
       [](const std::string &v, Options &o, std::string &e) {
         // "--script=" arrives here with an empty value. An empty scriptFile means elsewhere that
         // no script was given, so it can't be stored as a name.
         if (v.empty()) {
           e = "--script takes the name of a file";
           return false;
         }
         o.scriptFile = v;
         return true;
       }},
      {"--clock",
       [](const std::string &v, Options &o, std::string &e) {
         if (v != "real" && v != "fast") {
           e = "--clock takes real or fast, not \"" + v + "\"";
           return false;
         }
         o.clock = v == "fast" ? ClockMode::Fast : ClockMode::Real;
         return true;
       }},
      {"--attn-flags",
       [](const std::string &v, Options &o, std::string &e) {
         long n;
         if (!NumberOption("--attn-flags", v, 0, 0xFFFF, n, e)) return false;
         // The range just checked fits 16 bits, so the cast loses nothing. The value may be
         // hexadecimal: 0x3F is stored as 63.
         o.attnFlags = static_cast<uint16_t>(n);
         return true;
       }},
      {"--without",
       [](const std::string &v, Options &o, std::string &e) {
         if (!KnownLibrary(v)) {
           e = "--without takes the name of a library, such as cybergraphics.library, or "
               "timer.device, not \"" + v + "\"";
           return false;
         }
         // Repeated uses add up here, whereas a repeated --screen or --scale replaces the earlier
         // value.
         o.without.push_back(v);
         return true;
       }},
      {"--dir",
       [](const std::string &v, Options &o, std::string &e) {
         o.folder = v;
         // The check makes and removes a file in the folder, so it happens while the arguments are
         // read. A relative path is taken from the folder the program was started in, as
         // EnterFolder moves only later.
         return WritableFolder(v, e);
       }},
      {"--fail-alloc",
       [](const std::string &v, Options &o, std::string &e) {
         return NumberOption("--fail-alloc", v, 1, 0x7FFFFFFF, o.failAllocAt, e);
       }},
  };
  return handlers;
}

// Returns false for a name it doesn't know and sets no message, since ParseArguments words the
// error. Help goes to a separate variable because it is no part of Options.
bool FlagOption(const std::string &name, Options &options, bool &help) {
  if (name == "--headless") options.backend = Backend::Headless;
  else if (name == "--exit-after-script") options.exitAfterScript = true;
  else if (name == "--demo") options.demo = true;
  else if (name == "--pictures") options.pictures = true;
  else if (name == "--version") options.version = true;
  else if (name == "--verbose") options.verbose = true;
  else if (name == "--wheel-reversed") options.wheelReversed = true;
  else if (name == "--help" || name == "-h") help = true;
  else return false;
  return true;
}

// The desktop window's side, in desktop pixels, that every desktop allows.
constexpr int kLargestWindowSide = 16384;

// Checks the rules that involve more than one option. It has to run after the last argument, so
// that --scale and --screen may come in either order.
bool Consistent(const Options &options, std::string &error) {
  if (options.demo && !options.scriptFile.empty()) {
    error = "--demo runs its own script: leave out --script";
    return false;
  }
  // The longer side decides: a 4096x2160 screen gives 16384 / 4096 = 4, so a scale of 5 is
  // refused. ParseScreen's limit on both sides keeps the quotient from falling to 0.
  const int largest = kLargestWindowSide / std::max(options.screenWidth, options.screenHeight);
  // Only a desktop window is bound by this. The demonstration is left out by name because UseDemo
  // makes it headless only after the options are parsed.
  if (!options.demo && options.backend == Backend::Shown && options.scale > largest) {
    error = "--scale " + std::to_string(options.scale) + " is too large for a " +
            std::to_string(options.screenWidth) + "x" + std::to_string(options.screenHeight) +
            " screen: the largest scale for it is " + std::to_string(std::max(largest, 1));
    return false;
  }
  return true;
}

// Goes through the arguments from left to right and stops at the first bad one, by which time the
// options before it are already stored. --help doesn't end the loop, so a mistake after it is
// still reported.
bool ParseArguments(int argc, char **argv, Options &options, bool &help, std::string &error) {
  help = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::string value;
    bool inlineValue = false;
    // Only the first = splits, so a value may hold more of them: "--dir=a=b" gives the folder
    // "a=b". Arguments without the leading -- are left whole.
    if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    auto handler = ValueOptions().find(arg);
    if (handler != ValueOptions().end()) {
      if (!inlineValue) {
        // A following "--" word is taken as the next option, so "--script --demo" reports the
        // missing value. A value that really begins with -- can still be given after an =.
        if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) {
          error = arg + " needs a value";
          return false;
        }
        // Steps past the value, or the loop would read it as an argument of its own.
        value = argv[++i];
      }
      if (!handler->second(value, options, error)) return false;
    } else if (inlineValue || !FlagOption(arg, options, help)) {
      error = arg.rfind("-", 0) == 0 ? "unknown option " + arg : "unexpected argument " + arg;
      // For "--demo=1" the test above stopped at inlineValue without trying the name. Trying it
      // here tells a known flag from an unknown option; that it also sets the flag doesn't matter,
      // since the parse fails anyway.
      if (inlineValue && FlagOption(arg, options, help)) error = arg + " takes no value";
      return false;
    }
  }
  return Consistent(options, error);
}

}  // namespace

bool ParseOptions(int argc, char **argv, Options &options, bool &help, std::string &error) {
  if (ParseArguments(argc, argv, options, help, error)) return true;
  // The messages quote what the user typed, and every failure passes through here, so Printable is
  // applied in this one place.
  error = Printable(error);
  return false;
}

std::string OptionsHelp() {
  // The limits in this text are written by hand. A change to those in ParseScreen, ValidDepth or
  // ValueOptions has to be made here too.
  return "Usage: orvi [options]\n"
         "  --screen WxHxD       screen size and depth: W 320..16384, H 200..16384,\n"
         "                       D 4..8 (pens) or 15, 16, 24, 32 (true colour);\n"
         "                       default 1024x768x24\n"
         "  --scale N            desktop pixels per screen pixel, 1..8 (default 1)\n"
         "  --wheel-reversed     the wheel towards you zooms in, away from you out\n"
         "  --headless           no desktop window (input from --script)\n"
         "  --script FILE        input commands, one a line (wait, move, press,\n"
         "                       release, click, start, menu, key, wheel, resize,\n"
         "                       screenshot, quit)\n"
         "  --clock real|fast    real: waits take real time (default); fast: waiting\n"
         "                       is free and the time moves to the next command\n"
         "  --exit-after-script  end the run once the script is over\n"
         "  --demo               run the built-in demonstration headless and list the\n"
         "                       files it saved\n"
         "  --attn-flags N       processor flags (default 0x3F)\n"
         "  --without LIBRARY    make that library (or timer.device) fail to open;\n"
         "                       may be repeated\n"
         "  --fail-alloc N       make the Nth memory allocation fail\n"
         "  --dir DIR            read and save the files in DIR (a writable folder)\n"
         "                       instead of the current folder\n"
         "  --pictures           read and save them in your pictures folder, or your\n"
         "                       home folder when there is none (the desktop launcher)\n"
         "  --version            the version, the build and the kernels this\n"
         "                       processor gets\n"
         "  --verbose            show the desktop library's own messages\n"
         "  --help               this text\n";
}

std::string WindowKeysHelp() {
  // Printed last, straight after the other help texts, so each piece has to end with its own
  // newline.
  return "In the window, beside the menus: Home the start view, Alt+Left and Alt+Right\n"
         "back and forward, the arrow keys and the middle button move the view, the\n"
         "wheel and Shift with the left button zoom about the pointer, F2 saves the\n"
         "drawing area as Mand-0001.png (the next free number), Escape leaves the zoom\n"
         "box.\n";
}

}  // namespace host
