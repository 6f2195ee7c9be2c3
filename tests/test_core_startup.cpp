// Start-up, the colour display with its notice, the wait for the first click, the
// coprocessor warning, missing libraries and shutdown: whole runs of the program.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "automation.h"
#include "cybergraphics.h"
#include "graphics.h"
#include "inspect.h"
#include "intuition.h"
#include "machine.h"
#include "scenario.h"

#include "core/input.h"
#include "core/render.h"
#include "display/menus.h"
#include "display/windows.h"
#include "fractal/pixels.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/system.h"
#include "shared/view.h"

namespace {

// Start-up waits before it shows the colours (the clock measurement, the
// information window); a script line after this one arrives during the display.
constexpr const char *Start = "wait 50\n";

// Every between-line check of the run, and what was true at each marker line.
int LineChecks = 0;
// Stands in for the usual check between two image lines, so counting doesn't change what the
// program does: the answer is still LineCheck's own. Nothing sets LineChecks back to 0, so the
// exact counts expected below need a process in which no earlier run has drawn lines.
bool CountingCheck() {
  ++LineChecks;
  return LineCheck();
}

// checksAt is keyed by the text of the script line, so a line that occurs twice keeps only its
// later count. That is why the markers differ, "move 1000 1" before and "move 1000 2" after.
// Asking for a marker that never ran gives 0.
struct ProgramRun {
  ScenarioResult result;
  std::map<std::string, int> checksAt;  // marker line -> line checks so far
};

// Runs the program with the script; look(line) runs after every script line
// while the program still runs.
ProgramRun RunWith(const std::string &script, const std::string &screen,
            std::function<void(const std::string &)> look = nullptr,
            const std::vector<std::string> &extra = {}) {
  ProgramRun run;
  // Both hooks have to be in place before RunProgram starts, or early script lines and line checks
  // would be missed.
  BetweenLineCheck = CountingCheck;
  host::SetScriptObserver([&](const std::string &line) {
    run.checksAt[line] = LineChecks;
    if (look) look(line);
  });
  run.result = RunProgram(script, screen, extra);
  // The observer holds references to run and look, which end with this function, so it must be
  // taken out before the return.
  host::SetScriptObserver(nullptr);
  return run;
}

// A line of text as the program should have drawn it.
struct TextLine {
  // Window coordinates with the borders counted in; y is the baseline that Text draws on, not the
  // top of the letters.
  int32_t x, y;
  std::string text;
  uint8_t pen;
};

// Draws the lines with the given font into a bitmap of its own, the size of the
// window, and returns the pen each pixel got (0 where nothing was drawn).
std::vector<uint8_t> Reference(Window *window, TextFont *font, const std::vector<TextLine> &lines) {
  // Two planes give pens 0 to 3, enough for the pens 1, 2 and 3 that the expected lines use. The
  // bitmap has to start cleared, because pen 0 means "nothing drawn" in the result.
  BitMap *bm = AllocBitMap(window->Width, window->Height, 2, BMF_CLEAR, nullptr);
  EXPECT_NE(bm, nullptr);
  std::vector<uint8_t> pens(static_cast<size_t>(window->Width) * window->Height);
  // The failure is already recorded above; the all-zero picture returned here holds no ink, so a
  // caller can't take it for drawn text.
  if (!bm) return pens;
  RastPort rp;
  InitRastPort(&rp);
  rp.BitMap = bm;
  SetFont(&rp, font);
  // JAM1 sets only the pixels of the letters and leaves their background at 0.
  SetDrMd(&rp, JAM1);
  for (const TextLine &l : lines) {
    SetAPen(&rp, l.pen);
    Move(&rp, l.x, l.y);
    Text(&rp, l.text.c_str(), static_cast<uint32_t>(l.text.size()));
  }
  // Row by row over the whole window, borders included, so that callers find window pixel (x, y)
  // at y * Width + x without any offset.
  for (int y = 0; y < window->Height; ++y)
    for (int x = 0; x < window->Width; ++x)
      pens[static_cast<size_t>(y) * window->Width + x] = static_cast<uint8_t>(ReadPixel(&rp, x, y));
  FreeBitMap(bm);
  return pens;
}

// Edges in window coordinates, ready for loops of the form left <= x < right.
struct Inner {
  int left, top, right, bottom;  // right and bottom excluded
};
Inner InnerArea(Window *w) {
  return {w->BorderLeft, w->BorderTop, w->Width - w->BorderRight, w->Height - w->BorderBottom};
}

// Pixels of the inner area that show ink of the reference's pen where the
// reference has none, or the other way round.
int InkMismatches(Window *window, const std::vector<uint8_t> &ref, uint8_t pen,
                  const std::function<bool(int, int)> &isInk, int *inkCount) {
  // Only the given pen counts as ink; any other pen in the reference is treated as background.
  // Each differing pixel adds one, whether ink is missing or surplus. inkCount counts the
  // reference's ink, so that a caller can tell a real match from two empty areas.
  Inner a = InnerArea(window);
  int mismatches = 0;
  *inkCount = 0;
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x) {
      bool want = ref[static_cast<size_t>(y) * window->Width + x] == pen;
      if (want) ++*inkCount;
      if (want != isInk(x, y)) ++mismatches;
    }
  return mismatches;
}

// Within what a 5-bit gun keeps of a colour.
bool NearColour(uint32_t a, uint32_t b) {
  // Compares the three low bytes one by one and ignores the top byte. Five bits leave steps of 8:
  // 0xFF against 0xF8 differs by 7 and passes, while a difference of 9 in a single gun fails.
  for (int shift = 0; shift < 24; shift += 8) {
    int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    if (d < -8 || d > 8) return false;
  }
  return true;
}

bool MenuItemEnabled(const MenuItem &item) { return (item.Flags & ITEMENABLED) != 0; }

// ---- start-up to the first image ----

struct StartCase {
  // factor is the number of pixels per unit of the plane, as DX is expected to be 1 / factor.
  // limit is (2 * factor) squared in each row: 256 * 256 = 65536 for 128, and 128 * 128 = 16384
  // for 64.
  const char *screen;
  double factor, limit;
  int16_t width, height;  // inner size of the drawing window
};

// ctest and failures name the case, not its bytes.
void PrintTo(const StartCase &c, std::ostream *os) { *os << c.screen; }

class CoreFirstImage : public ::testing::TestWithParam<StartCase> {};

TEST_P(CoreFirstImage, ClickStartsTheDefaultView) {
  const StartCase &c = GetParam();
  // Both start at the value that fails, so a run that never reaches its markers can't pass.
  bool seen = false, beforeDrawn = true;
  ProgramRun run = RunWith(std::string(Start) + "move 1000 1\nclick 100 100\nwait 2\nmove 1000 2\n", c.screen,
                    [&](const std::string &line) {
                      // The middle of the inner area, moved by the borders into window
                      // coordinates. In the default view XCenter equals XC and YCenter equals YC,
                      // so this pixel is the origin.
                      int cx = BLeft + XC, cy = BTop + YC;
                      auto inSet = [&](int x, int y) {
                        // Screens with more than 256 colours have no pen to compare, so the
                        // pixel's colour is held against the table's last entry, with room for
                        // what a 16-bit screen rounds away. The other screens must show the pen
                        // TopCol exactly.
                        if (NumColors > 256)
                          return NearColour(host::WindowPixel(IntWindow, x, y),
                                            ColorTable32[65535]);
                        return host::WindowPen(IntWindow, x, y) == static_cast<int>(TopCol);
                      };
                      // Taken at the marker before the click, when the same pixel must not yet
                      // look like part of the set; otherwise the later check would prove nothing.
                      if (line == "move 1000 1") beforeDrawn = inSet(cx, cy);
                      if (line != "move 1000 2") return;
                      seen = true;
                      EXPECT_TRUE(inSet(cx, cy)) << "the origin lies in the set";
                      // The rightmost column. With 323 pixels it lies 322 - 161 = 161 pixels from
                      // the origin, and 161 / 128 is about 1.26; with 298 pixels it is 148 / 64,
                      // about 2.31.
                      EXPECT_FALSE(inSet(BLeft + WWidth - 1, cy)) << "c > 1.2 escapes at once";
                      EXPECT_EQ(Factor, c.factor);
                      EXPECT_EQ(DX, 1 / c.factor);
                      EXPECT_EQ(Limit, c.limit);
                      EXPECT_EQ(MaxCnt, 32);
                      EXPECT_EQ(Power, 2);
                      EXPECT_EQ(PowerF, 0);
                      EXPECT_EQ(PowerN, 2.0);
                      EXPECT_EQ(DeltaP, 0);
                      EXPECT_EQ(WWidth, c.width);
                      EXPECT_EQ(WHeight, c.height);
                      // An odd size rounds down: 323 gives 161 and 251 gives 125.
                      EXPECT_EQ(XC, c.width >> 1);
                      EXPECT_EQ(YC, c.height >> 1);
                      EXPECT_EQ(XCenter, XC);
                      EXPECT_EQ(YCenter, YC);
                      EXPECT_EQ(HWidth, XC);
                      EXPECT_EQ(HHeight, YC);
                      EXPECT_EQ(XWidth, c.width);
                      EXPECT_EQ(LastX, XCenter);
                      EXPECT_EQ(LastY, YCenter);
                      EXPECT_EQ(LastFactor, Factor);
                      EXPECT_EQ(Pi, 4 * std::atan(1.0));
                      // An exact comparison is fine here, since multiplying by 4 changes only the
                      // exponent of a binary floating-point number.
                      EXPECT_EQ(PiD2 * 4, TwoPi);
                      EXPECT_EQ(PalOpt, 3);
                      EXPECT_EQ(SysFlag, 0x3F);
                    });
  EXPECT_FALSE(beforeDrawn) << "nothing is drawn before the click";
  EXPECT_EQ(run.checksAt["move 1000 1"], 0);
  // There is one check per image line, so 251 inner lines give exactly 251 checks. A lower count
  // would mean an unfinished image, a higher one a second image begun.
  EXPECT_EQ(run.checksAt["move 1000 2"], c.height) << "one complete image, line by line";
  EXPECT_TRUE(seen);
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_EQ(run.result.unreleased, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CoreFirstImage,
    ::testing::Values(StartCase{"1024x768x24", 128, 65536, 323, 251},
                      StartCase{"1024x768x8", 128, 65536, 323, 251},
                      StartCase{"800x600x16", 128, 65536, 323, 251},
                      StartCase{"640x480x4", 128, 65536, 323, 251},
                      StartCase{"640x480x5", 128, 65536, 323, 251},
                      StartCase{"320x256x8", 64, 16384, 298, 235}),
    [](const auto &info) {
      // "1024x768x24" becomes "Screen1024_768_24".
      std::string s = info.param.screen;
      for (char &ch : s)
        if (ch == 'x') ch = '_';
      return "Screen" + s;
    });

// ---- the notice ----

struct NoticeCase {
  const char *screen;
  std::vector<TextLine> lines;
  bool trueColour;
};

// ctest and failures name the case, not its bytes.
void PrintTo(const NoticeCase &c, std::ostream *os) { *os << c.screen; }

class CoreNotice : public ::testing::TestWithParam<NoticeCase> {};

TEST_P(CoreNotice, TextStandsWhereItBelongs) {
  const NoticeCase &c = GetParam();
  bool seen = false;
  ProgramRun run = RunWith(std::string(Start) + "move 1000 1\n", c.screen, [&](const std::string &line) {
    if (line != "move 1000 1") return;
    seen = true;
    // The reference uses the font the window's own rast port has at that moment, so the comparison
    // is about text, place and pen, not about which font was found.
    std::vector<uint8_t> ref = Reference(IntWindow, CWRast->Font, c.lines);
    // All lines of a case share one pen, so the first line's pen stands for the whole notice.
    uint8_t pen = c.lines.front().pen;
    auto isInk = [&](int x, int y) {
      // On true colour the reference's pen only marks where ink belongs; on the screen that ink
      // has to be pure white.
      if (c.trueColour) return host::WindowPixel(IntWindow, x, y) == 0xFFFFFF;
      return host::WindowPen(IntWindow, x, y) == pen;
    };
    int ink = 0;
    EXPECT_EQ(InkMismatches(IntWindow, ref, pen, isInk, &ink), 0);
    EXPECT_GT(ink, 100) << "the reference draws the text";
    EXPECT_EQ(MenuItemEnabled(MI47), c.trueColour) << "Palette only on true colour";
    EXPECT_EQ(MenuItemEnabled(MI14), !c.trueColour) << "IFF only with one byte a pixel";
    EXPECT_EQ(MWBitMap != nullptr, !c.trueColour) << "the line raster of palette screens";
  });
  // The expectations above sit inside the callback and would be skipped without a word if the
  // marker never came.
  EXPECT_TRUE(seen);
  EXPECT_EQ(run.checksAt["move 1000 1"], 0) << "no image before the click";
  EXPECT_EQ(run.result.unreleased, 0);
}

// Palette screen, inner width 323: the palette grid ends at y 266, so the notice
// starts at 166. True colour: WHeight 251 puts it at 191.
INSTANTIATE_TEST_SUITE_P(
    Screens, CoreNotice,
    ::testing::Values(
        NoticeCase{"1024x768x8",
                   {{10, 181, "This display shows the 249 colors of", 1},
                    {10, 196, "the palette being used for the", 1},
                    {10, 211, "Mandelbrot Images! The palette for", 1},
                    {10, 226, "this screen may have changed, but will be", 1},
                    {10, 241, "restored when Orvi is done!", 1},
                    {20, 256, "Press Left Mouse Button to Continue!", 1}},
                   false},
        // 320 wide: the window is no wider than 320, so only the request is
        // drawn; the grid of 15 squares a row ends at y 283.
        NoticeCase{"320x256x8", {{10, 198, "Press Left Mouse Button to Continue!", 1}}, false},
        NoticeCase{"1024x768x24",
                   {{20, 174, "This display above shows some of the", 2},
                    {20, 189, "nearly 65536 colors of the palette", 2},
                    {20, 204, "used for the Mandelbrot Images!", 2},
                    {20, 234, "Press Left Mouse Button to Continue!", 2}},
                   true}),
    [](const auto &info) {
      std::string s = info.param.screen;
      for (char &ch : s)
        if (ch == 'x') ch = '_';
      return "Screen" + s;
    });

// ---- the wait for the first click ----

struct WaitCase {
  // during is put into the script between the start-up wait and the first marker, so its input
  // arrives while the colours are still shown.
  const char *name;
  const char *during;  // script lines during the colour display
  bool starts;         // the first image starts without a click
};

// ctest and failures name the case, not its bytes.
void PrintTo(const WaitCase &c, std::ostream *os) { *os << c.name; }

class CoreFirstClick : public ::testing::TestWithParam<WaitCase> {};

TEST_P(CoreFirstClick, OnlyClickQuitAndCloseEndTheColourDisplay) {
  const WaitCase &c = GetParam();
  int32_t maxCnt = 0;
  int16_t width = 0;
  // The first marker comes before the click and tells whether the input in during was enough to
  // start the image. The click that follows starts it in the remaining cases, so by the second
  // marker every case has drawn one.
  std::string script = std::string(Start) + c.during +
                       "\nwait 3\nmove 1000 1\nclick 100 100\nwait 2\nmove 1000 2\n";
  ProgramRun run = RunWith(script, "1024x768x24", [&](const std::string &line) {
    if (line != "move 1000 2") return;
    // Copied while the program is still running, because the expectations are checked after it has
    // ended. The starting zeros make a missed marker fail.
    maxCnt = MaxCnt;
    width = WWidth;
  });
  EXPECT_EQ(run.checksAt["move 1000 1"] > 0, c.starts);
  EXPECT_GE(run.checksAt["move 1000 2"], 251) << "the first image is drawn either way";
  EXPECT_EQ(maxCnt, 32) << "a pick during the display is dropped";
  EXPECT_EQ(width, 323) << "a resize during the display is not taken over";
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_EQ(run.result.unreleased, 0);
}

INSTANTIATE_TEST_SUITE_P(Inputs, CoreFirstClick,
                         ::testing::Values(WaitCase{"CloseGadget", "quit", true},
                                           WaitCase{"ProjectQuit", "menu Project/Quit", true},
                                           WaitCase{"MaximumCount",
                                                    "menu Maximum Count/Increase by 8", false},
                                           WaitCase{"Resize", "resize 400 300", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- the coprocessor warning ----

const std::vector<TextLine> WarningLines = {
    {40, 80, "You are running Orvi on an Amiga without a math coprocessor!", 1},
    {40, 95, "Although this is probably working, it must be incredibly slow!", 1},
    {40, 125, "Please run Orvi on an adequate machine!", 1},
    {40, 155, "Use the Close Gadget to Terminate.", 3},
};

// True when the information window shows exactly the warning on a cleared
// background: every pixel takes the colour its reference pen has there.
bool ShowsWarning() {
  // Needs no knowledge of the screen's actual colours: the first pixel of each reference pen fixes
  // that pen's colour, and every later pixel of the pen must agree. Leftover drawing under the
  // text gives pen 0 a second colour and fails.
  std::vector<uint8_t> ref = Reference(InfoWindow, WBRast->Font, WarningLines);
  Inner a = InnerArea(InfoWindow);
  std::map<uint8_t, uint32_t> colourOf;
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x) {
      uint8_t pen = ref[static_cast<size_t>(y) * InfoWindow->Width + x];
      uint32_t colour = host::WindowPixel(InfoWindow, x, y);
      // emplace leaves an existing entry alone and returns it with fresh false, so the colour seen
      // first stays the measure.
      auto [it, fresh] = colourOf.emplace(pen, colour);
      if (!fresh && it->second != colour) return false;
    }
  // A blank window passes the loop, as all pens then agree on one colour; it fails here, where
  // pens 0, 1 and 3 must have three different colours. The size is tested first because operator[]
  // would add a missing pen.
  return colourOf.size() == 3 && colourOf[0] != colourOf[1] && colourOf[0] != colourOf[3] &&
         colourOf[1] != colourOf[3];
}

struct FlagsCase {
  uint16_t flags;
  bool warns;
};

// ctest and failures name the case, not its bytes.
void PrintTo(const FlagsCase &c, std::ostream *os) { *os << "AttnFlags 0x" << std::hex << c.flags << std::dec; }

class CoreCoprocessor : public ::testing::TestWithParam<FlagsCase> {};

// The run draws its image normally and is then told to quit. The warning can only be looked at
// from the callback, while the information window is still open, so the marker comes five ticks
// after Quit.
TEST_P(CoreCoprocessor, WarningFollowsQuitWithoutACoprocessor) {
  const FlagsCase &c = GetParam();
  bool seen = false, warned = false;
  ProgramRun run =
      RunWith(std::string(Start) +
                  "click 100 100\nwait 2\nclick 100 100\nmenu Project/Quit\nwait 5\nmove 1000 1\n",
              "1024x768x24",
              [&](const std::string &line) {
                if (line != "move 1000 1") return;
                seen = InfoWindow != nullptr;
                // seen guards the call, as ShowsWarning reads InfoWindow without testing it.
                warned = seen && ShowsWarning();
              },
              {"--attn-flags", std::to_string(c.flags)});
  ASSERT_TRUE(seen) << "the information window is still open five ticks after Quit";
  EXPECT_EQ(warned, c.warns);
  EXPECT_EQ(run.checksAt["move 1000 1"], 251) << "the program ran normally before";
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_EQ(run.result.unreleased, 0);
}

// The last row shows that coprocessor bits are not enough by themselves: 0x30 has both of them but
// no processor bit, and the warning is still expected.
INSTANTIATE_TEST_SUITE_P(Flags, CoreCoprocessor,
                         ::testing::Values(FlagsCase{0x06, true},   // 68020, 68030 only
                                           FlagsCase{0x0E, false},  // the 68040 has one
                                           FlagsCase{0x12, false},  // 68020 with 68881
                                           FlagsCase{0x24, false},  // 68030 with 68882
                                           FlagsCase{0x30, true}),  // coprocessor bits alone
                         [](const auto &info) {
                           return "Flags" + std::to_string(info.param.flags);
                         });

// The script holds neither a click nor a Quit, so the warning has to come up by itself in place of
// the colour display. drawing starts as true, so a missed marker fails that expectation too.
TEST(CoreCoprocessor, NoProcessorFlagsShowOnlyTheWarning) {
  bool seen = false, warned = false, drawing = true;
  ProgramRun run = RunWith(std::string(Start) + "move 1000 1\n", "1024x768x24",
                    [&](const std::string &line) {
                      if (line != "move 1000 1") return;
                      seen = InfoWindow != nullptr;
                      warned = seen && ShowsWarning();
                      drawing = IntWindow != nullptr;
                    },
                    {"--attn-flags", "0"});
  EXPECT_TRUE(seen);
  EXPECT_TRUE(warned);
  EXPECT_FALSE(drawing) << "no drawing window is opened";
  EXPECT_EQ(LineChecks, 0) << "no image is drawn";
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_EQ(run.result.unreleased, 0);
}

// ---- libraries ----

struct LibraryCase {
  // runs tells whether the program still gets as far as an image without the library on this
  // screen.
  const char *library;
  const char *screen;
  bool runs;
};

// ctest and failures name the case, not its bytes.
void PrintTo(const LibraryCase &c, std::ostream *os) { *os << c.library << " missing on " << c.screen; }

class CoreLibraries : public ::testing::TestWithParam<LibraryCase> {};

TEST_P(CoreLibraries, RequiredLibrariesStopStartUpCleanly) {
  const LibraryCase &c = GetParam();
  bool drawing = false;
  // Looks after every script line and keeps a true result, since a window that was opened and
  // closed again would not show at the end.
  ProgramRun run = RunWith(std::string(Start) + "click 100 100\nwait 2\nmove 1000 1\n", c.screen,
                    [&](const std::string &) { drawing = drawing || IntWindow; },
                    {"--without", c.library});
  // Checked ahead of the split because it holds for both outcomes: a start-up that stops halfway
  // must also give back what it had already taken.
  EXPECT_EQ(run.result.unreleased, 0);
  if (c.runs) {
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_GT(run.checksAt["move 1000 1"], 0) << "the image is drawn without " << c.library;
    return;
  }
  EXPECT_EQ(run.result.exitCode, 1);
  EXPECT_NE(run.result.console.find("Orvi can't start"), std::string::npos)
      << run.result.console;
  EXPECT_EQ(LineChecks, 0);
  EXPECT_FALSE(drawing) << "no drawing window is opened";
}

// cybergraphics.library stands here twice because the outcome depends on the screen: the 8-bit
// screen runs without it, the 24-bit one can't start.
INSTANTIATE_TEST_SUITE_P(
    Missing, CoreLibraries,
    ::testing::Values(LibraryCase{"dos.library", "1024x768x24", false},
                      LibraryCase{"graphics.library", "1024x768x24", false},
                      LibraryCase{"intuition.library", "1024x768x24", false},
                      LibraryCase{"diskfont.library", "1024x768x24", true},
                      LibraryCase{"powerpc.library", "1024x768x24", true},
                      LibraryCase{"timer.device", "1024x768x24", true},
                      LibraryCase{"cybergraphics.library", "1024x768x8", true},
                      LibraryCase{"cybergraphics.library", "1024x768x24", false}),
    [](const auto &info) {
      // The screen is part of the name because test names must be unique and one library occurs
      // twice. The dot is not allowed in a test name, so "dos.library" gives
      // "dos_library_1024x768x24".
      std::string s = std::string(info.param.library) + "_" + info.param.screen;
      for (char &ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return s;
    });

}  // namespace
