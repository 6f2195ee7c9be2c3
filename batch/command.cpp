/*
 * Turns the words after "orvi render" into a RenderJob, or into a one-line message that says why
 * they are refused. ParseWords walks argv once and looks each option up in the table of
 * ValueOptions, whose handler checks the value and stores it in the job. Rules that span several
 * options wait for Consistent after the last word, so options may come in any order. A refusal
 * stops the walk and leaves the job partly filled.
 */
#include "batch/command.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>


namespace {

// strtol alone would take leading blanks and a sign, so the first character must be a digit: "+5"
// and "-1" fail here. A number too large for long shows only in errno, which strtol never clears
// itself. value may be overwritten even when the result is false.
bool Whole(const std::string &text, long min, long max, long &value) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  char *end = nullptr;
  errno = 0;
  value = std::strtol(text.c_str(), &end, 10);
  return errno == 0 && *end == '\0' && value >= min && value <= max;
}

// On a refusal value keeps what it held. max must fit an int for the cast; the callers here go no
// higher than 999999.
bool Number(const std::string &name, const std::string &text, long min, long max, int &value,
            std::string &error) {
  long n = 0;
  if (!Whole(text, min, max, n)) {
    error = name + " takes a whole number from " + std::to_string(min) + " to " +
            std::to_string(max) + ", not \"" + text + "\"";
    return false;
  }
  value = static_cast<int>(n);
  return true;
}

// "A" "x" "B" or "A" ":" "B" as two whole numbers.
bool Pair(const std::string &text, char sep, long max, long &a, long &b) {
  // The split is at the first separator, so "1x2x3" leaves "2x3" for the second number and Whole
  // refuses it, as it does the empty half of "640x".
  size_t at = text.find(sep);
  return at != std::string::npos && Whole(text.substr(0, at), 0, max, a) &&
         Whole(text.substr(at + 1), 0, max, b);
}

bool Size(const std::string &text, RenderJob &job, std::string &error) {
  long w = 0, h = 0;
  // Pair lets up to 999999 through, so kMostSide is applied here. A side of 0 must not pass: in
  // the job it means the source's own size.
  if (!Pair(text, 'x', 999999, w, h) || w < 1 || w > kMostSide || h < 1 || h > kMostSide) {
    error = "--size takes WIDTHxHEIGHT from 1x1 to " + std::to_string(kMostSide) + "x" +
            std::to_string(kMostSide) + ", not \"" + text + "\"";
    return false;
  }
  job.width = static_cast<int>(w);
  job.height = static_cast<int>(h);
  return true;
}

bool Depth(const std::string &text, RenderJob &job, std::string &error) {
  long d = 0;
  if (Whole(text, 4, 32, d) && ((d >= 4 && d <= 8) || d == 15 || d == 16 || d == 24 || d == 32)) {
    job.depth = static_cast<int>(d);
    return true;
  }
  error = "--screen-depth is 4 to 8 (pens) or 15, 16, 24 or 32 (true colour), not \"" + text + "\"";
  return false;
}

// --frames N: a zoom of N frames; --frames A:B: only frames A to B of it.
bool Frames(const std::string &text, RenderJob &job, std::string &error) {
  long a = 0, b = 0;
  // A:B leaves job.frames alone. Whether B lies within the zoom is left to Consistent, as N may
  // come later on the command line.
  if (text.find(':') != std::string::npos) {
    if (Pair(text, ':', 999999, a, b) && a <= b) {
      job.first = static_cast<int>(a);
      job.last = static_cast<int>(b);
      return true;
    }
    error = "--frames A:B takes the first and last frame, A <= B, not \"" + text + "\"";
    return false;
  }
  return Number("--frames", text, 2, 999999, job.frames, error);
}

// The integer part and the fraction apart, each as written: 2.3 is 2 and the
// double nearest 0.3.
bool Power(const std::string &text, RenderJob &job, std::string &error) {
  const size_t dot = text.find('.');
  // Without a dot the fraction is "0"; a dot with nothing after it gives an empty string, so "2"
  // passes and "2." is refused below.
  const std::string digits = dot == std::string::npos ? "0" : text.substr(dot + 1);
  long power = 0;
  // Read from its own digits, because 2.3 - 2 in doubles is not the double nearest 0.3. The digits
  // are checked only afterwards: "2.5e1" gives a number here but is refused for its e.
  const double fraction = std::strtod(("0." + digits).c_str(), nullptr);
  // So many nines that the fraction rounds to 1 are refused with the rest.
  if (!Whole(text.substr(0, dot), 1, 99, power) || digits.empty() ||
      digits.find_first_not_of("0123456789") != std::string::npos || fraction >= 1) {
    error = "--power takes a power from 1 to 99 with a fraction if any (2.5), not \"" + text +
            "\"";
    return false;
  }
  job.power = static_cast<int>(power);
  job.powerF = fraction;
  return true;
}

bool Fps(const std::string &text, RenderJob &job, std::string &error) {
  char *end = nullptr;
  double fps = std::strtod(text.c_str(), &end);
  // A negated range, so that the NaN strtod reads from "nan", which fails both comparisons, is
  // refused too.
  if (text.empty() || *end != '\0' || !(fps >= 1 && fps <= 240)) {
    error = "--fps takes a rate from 1 to 240, not \"" + text + "\"";
    return false;
  }
  job.fps = fps;
  return true;
}

using Handler = std::function<bool(const std::string &, RenderJob &, std::string &)>;

// The options that take exactly one value; --centre takes two and is handled in ParseWords. A
// handler returns false with a message on a bad value, while -o, --to, --video and --magnification
// store the text as it is. In "return j.output = v, true" the comma stores first, then yields
// true.
const std::map<std::string, Handler> &ValueOptions() {
  static const std::map<std::string, Handler> handlers = {
      {"--size", Size},
      {"--supersample",
       [](const std::string &v, RenderJob &j, std::string &e) {
         return Number("--supersample", v, 1, 4, j.supersample, e);
       }},
      {"--palette", [](const std::string &v, RenderJob &j,
                       std::string &e) { return Number("--palette", v, 0, 5, j.palette, e); }},
      {"--count", [](const std::string &v, RenderJob &j,
                     std::string &e) { return Number("--count", v, 8, 65535, j.count, e); }},
      {"--screen-depth", Depth},
      {"--power", Power},
      {"--colouring",
       [](const std::string &v, RenderJob &j, std::string &e) {
         if (v == "smooth" || v == "table") return j.colouring = v, true;
         e = "--colouring is smooth or table, not \"" + v + "\"";
         return false;
       }},
      {"-o", [](const std::string &v, RenderJob &j, std::string &) { return j.output = v, true; }},
      {"--to",
       [](const std::string &v, RenderJob &j, std::string &) { return j.endInput = v, true; }},
      {"--video",
       [](const std::string &v, RenderJob &j, std::string &) { return j.video = v, true; }},
      {"--frames", Frames},
      {"--fps", Fps},
      {"--magnification",
       [](const std::string &v, RenderJob &j, std::string &) { return j.magnification = v, true; }},
  };
  return handlers;
}

// Reports the first clash in the order of the chain. error must come in empty, since the result is
// whether it still is. inputGiven tells a typed VIEW from the default that job.input holds
// otherwise. Frames count from 0: with --frames 10, 5:9 passes and 5:10 is refused.
bool Consistent(const RenderJob &job, bool inputGiven, std::string &error) {
  const bool centre = !job.centreRe.empty();
  if (job.output.empty() && job.video.empty())
    error = "name the output with -o FILE";
  else if (centre != !job.magnification.empty())
    error = "--centre RE IM and --magnification M give a view together";
  else if (centre && inputGiven)
    error = "--centre gives the view: leave out the file " + job.input;
  else if (centre && !job.width)
    error = "give the image's size with --size WxH";
  else if (job.frames == 0 && (!job.endInput.empty() || !job.video.empty() || job.first >= 0))
    error = "--to, --video and --frames A:B belong to a zoom: give --frames N";
  else if (job.frames > 0 && job.endInput.empty())
    error = "a zoom needs its end view: --to END";
  else if (job.last >= job.frames && job.frames > 0)
    error = "--frames " + std::to_string(job.first) + ":" + std::to_string(job.last) +
            ": the zoom has frames 0 to " + std::to_string(job.frames - 1);
  return error.empty();
}

// An option given twice is a mistake, not a choice of the last: --frames alone
// comes twice, once as N and once as A:B.
bool FirstTime(const std::string &arg, const std::string &value, std::set<std::string> &given,
               std::string &error) {
  // Each form has its own key, so one N and one A:B pass together while two of the same form do
  // not.
  const std::string key =
      arg == "--frames" ? arg + (value.find(':') != std::string::npos ? " A:B" : " N") : arg;
  if (given.insert(key).second) return true;
  error = key + " is given twice";
  return false;
}

// A refusal quotes the argument as it came: its bytes other than printable
// ASCII (a line break, an escape sequence) are shown as \xNN, so that the
// message stays one line and cannot drive the terminal.
std::string Shown(const std::string &text) {
  std::string shown;
  // Unsigned, so that the byte 0xE9 prints as \xE9; a negative char would reach %02X as FFFFFFE9.
  for (unsigned char c : text) {
    char escaped[5] = {static_cast<char>(c), 0};
    if (c < 0x20 || c >= 0x7F) std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
    shown += escaped;
  }
  return shown;
}

// When help comes back set, the later words were not read and Consistent did not run, so the
// caller must test help before using the job. A value is taken whatever it looks like: "-o -q"
// names a file -q.
bool ParseWords(int argc, char **argv, RenderJob &job, bool &help, std::string &error) {
  bool inputGiven = false;
  std::set<std::string> given;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    auto handler = ValueOptions().find(arg);
    if (arg == "--help" || arg == "-h") {
      help = true;
      return true;
    } else if (arg == "-q") {
      job.quiet = true;
    } else if (arg == "--centre") {
      // Two values, either of which may be negative.
      if (i + 2 >= argc) {
        error = "--centre needs the real and the imaginary part";
        return false;
      }
      if (!FirstTime(arg, argv[i + 1], given, error)) return false;
      job.centreRe = argv[++i];
      job.centreIm = argv[++i];
    } else if (handler != ValueOptions().end()) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      // FirstTime needs the value for the colon of --frames but does not step over it; the ++i for
      // the handler does, so that the value is not read as the next word.
      if (!FirstTime(arg, argv[i + 1], given, error) || !handler->second(argv[++i], job, error))
        return false;
    } else if (arg.rfind("-", 0) == 0 || inputGiven) {
      error = arg.rfind("-", 0) == 0 ? "unknown option " + arg : "unexpected argument " + arg;
      return false;
    } else {
      job.input = arg;
      inputGiven = true;
    }
  }
  return Consistent(job, inputGiven, error);
}

}  // namespace

// Refusals of every kind leave through here, so Shown is applied once, to the whole message.
bool ParseRenderArgs(int argc, char **argv, RenderJob &job, bool &help, std::string &error) {
  help = false;
  if (ParseWords(argc, argv, job, help, error)) return true;
  error = Shown(error);
  return false;
}

// The limits are typed into the text, not taken from kMostSide or the handlers, so a changed range
// or default must be changed here as well.
const char *RenderHelp() {
  return "Usage: orvi render [VIEW] -o FILE [options]     a saved view at any size\n"
         "  VIEW                 Mand.prm (the default; with the deep view of Mand.deep\n"
         "                       beside it) or a PNG that orvi rendered\n"
         "  --centre RE IM       in place of VIEW: the point at pixel (W/2, H/2), the\n"
         "                       imaginary part growing downwards, decimal, any digits\n"
         "  --magnification M    with --centre: pixels per unit at --size (1e300, up to\n"
         "                       1e10000); --count 1000 and --power 2 unless given\n"
         "  -o FILE              FILE.png, FILE.bmp or FILE.iff (the program's own files)\n"
         "  --size WxH           the image's size, 1x1 to 65536x65536 (a PNG view:\n"
         "                       its own size); the saved framing, scaled\n"
         "  --supersample N      render N times larger (2..4) and reduce in linear light\n"
         "  --palette K          choose Palette K times (0..5; true colour only)\n"
         "  --count M            the maximum count (8..65535; default the view's)\n"
         "  --power P            the power, 1 to 99 with a fraction (2.5); 2 to 7 take the\n"
         "                       integer kernels, any other the polar one\n"
         "  --screen-depth D     the screen's depth (default 24); IFF needs 4..8\n"
         "  --colouring smooth   colours between the counts' (no bands; PNG only), or\n"
         "                       table: the program's colour of each count (default)\n"
         "  --frames N --to END  a zoom of N frames from VIEW to END, FILE00000.png...\n"
         "  --frames A:B         only frames A to B of the zoom (the same bits)\n"
         "  --video FILE.mp4     the frames as a video too (ffmpeg), at --fps R (25)\n"
         "  -q                   no progress bar or summary\n";
}
