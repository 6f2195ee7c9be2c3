// The dispatch of every kind of input, between two lines of an image and while
// idle: whole runs of the program, watched line check by line check.
#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "automation.h"
#include "inspect.h"
#include "machine.h"
#include "scenario.h"

#include "core/input.h"
#include "core/render.h"
#include "display/windows.h"
#include "input/messages.h"
#include "shared/iteration.h"
#include "shared/view.h"

namespace {

struct LineRecord {
  int32_t line, farEdge;
  bool abandon;
  uint16_t menVal;
  int infoWaiting;  // messages at the information window's port before the check
};
std::vector<LineRecord> Checks;

bool RecordingCheck() {
  int infoWaiting = host::PendingMessages(MyPort);
  bool abandon = LineCheck();
  Checks.push_back({ytemp, FarEdge, abandon, MenVal, infoWaiting});
  return abandon;
}

// The state at a marker line of the script.
struct Snapshot {
  bool seen = false;
  size_t checks = 0;
  double factor = 0, xCenter = 0, yCenter = 0, lastFactor = 0;
  double powerF = 0, powerN = 0, deltaP = 0;
  int32_t maxCnt = 0;
  int16_t power = 0, width = 0, height = 0;
  // At the drawing area's centre pixel: the screen, and each window's own pixel.
  uint32_t screen = 0, drawing = 0, info = 0;
};

Snapshot Take() {
  Snapshot s;
  s.seen = true;
  s.checks = Checks.size();
  s.factor = Factor;
  s.xCenter = XCenter;
  s.yCenter = YCenter;
  s.lastFactor = LastFactor;
  s.powerF = PowerF;
  s.powerN = PowerN;
  s.deltaP = DeltaP;
  s.maxCnt = MaxCnt;
  s.power = Power;
  s.width = WWidth;
  s.height = WHeight;
  int x = IntWindow->LeftEdge + BLeft + XC, y = IntWindow->TopEdge + BTop + YC;
  s.screen = host::ScreenPixel(x, y);
  s.drawing = host::WindowPixel(IntWindow, BLeft + XC, BTop + YC);
  s.info = host::WindowPixel(InfoWindow, x - InfoWindow->LeftEdge, y - InfoWindow->TopEdge);
  return s;
}

bool InfoInFront(const Snapshot &s) { return s.screen == s.info && s.screen != s.drawing; }
bool DrawingInFront(const Snapshot &s) { return s.screen == s.drawing && s.screen != s.info; }

// What happened between two markers.
struct Outcome {
  int starts = 0, abandons = 0, completes = 0;
  bool sawInfoMessage = false;
};

Outcome Between(size_t from, size_t to) {
  Outcome o;
  for (size_t i = from; i < to && i < Checks.size(); ++i) {
    const LineRecord &r = Checks[i];
    if (r.line == 0) ++o.starts;
    if (r.abandon) ++o.abandons;
    if (!r.abandon && r.line == r.farEdge - 1) ++o.completes;
    if (r.infoWaiting > 0) o.sawInfoMessage = true;
  }
  return o;
}

// Start-up waits before it shows the colours; then the first click, the first
// image, and a click that makes the drawing window the active one again (start-up
// activates the information window). The idle loop takes one message a tick, so
// the waits leave it time to take every button message.
const std::string Opening = "wait 50\nstart\nwait 2\nclick 100 100\nwait 5\nmove 1000 1\n";

struct Session {
  ScenarioResult result;
  Snapshot before, after;  // at "move 1000 1" and "move 1000 2"
};

Session RunSession(const std::string &script) {
  Session s;
  Checks.clear();
  BetweenLineCheck = RecordingCheck;
  host::SetScriptObserver([&](const std::string &line) {
    if (line == "move 1000 1") s.before = Take();
    if (line == "move 1000 2") s.after = Take();
  });
  s.result = RunProgram(Opening + script);
  host::SetScriptObserver(nullptr);
  return s;
}

// Each test runs in a fresh folder of its own: the commands read and write files
// in the current directory.
void EnterFreshFolder() {
  char pattern[] = "/tmp/orvi-core-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  ASSERT_EQ(chdir(pattern), 0);
}

void PutBigEndian(std::vector<uint8_t> &out, uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A parameter file with a view unlike the start view.
void WriteParameterFile() {
  std::vector<uint8_t> bytes;
  for (double d : {200.5, 100.25, 161.0, 125.0, 512.0})
    PutBigEndian(bytes, std::bit_cast<uint64_t>(d), 8);
  PutBigEndian(bytes, 48, 4);
  PutBigEndian(bytes, 3, 4);
  FILE *f = std::fopen("Mand.prm", "wb");
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
  std::fclose(f);
}

long FileSize(const char *name) {
  std::error_code ec;
  auto size = std::filesystem::file_size(name, ec);
  return ec ? -1 : static_cast<long>(size);
}

struct DispatchCase {
  const char *name;
  bool betweenLines;
  const char *command;  // script lines
  int starts;           // images begun after the command (between lines: with the
                        // Redraw that starts the image the command interrupts)
  int abandons;
  bool ends;  // the program ends
  std::function<void(const Session &)> check;
};

// ctest and failures name the case, not its bytes.
void PrintTo(const DispatchCase &c, std::ostream *os) { *os << c.name; }

void LoadedView(const Session &s) {
  EXPECT_EQ(s.after.factor, 512);
  EXPECT_EQ(s.after.xCenter, 200.5);
  EXPECT_EQ(s.after.yCenter, 100.25);
  EXPECT_EQ(s.after.maxCnt, 48);
  EXPECT_EQ(s.after.power, 3);
  EXPECT_EQ(s.after.lastFactor, 128) << "Restore returns to the view before the load";
}

class CoreDispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(CoreDispatch, InputHasItsEffect) {
  const DispatchCase &c = GetParam();
  EnterFreshFolder();
  WriteParameterFile();
  std::string group = c.betweenLines ? std::string("menu Project/Redraw(Same P)\n") + c.command +
                                           "\nmove 100 100\npress left\n"
                                     : std::string(c.command) + "\n";
  std::string tail = c.betweenLines ? "wait 5\nrelease left\n" : "";
  // Past the half second that shutdown waits: an ended program never sees it.
  Session s = RunSession(group + "wait 5\n" + tail + "wait 40\nmove 1000 2\n");
  ASSERT_TRUE(s.before.seen);
  EXPECT_EQ(s.result.exitCode, 0);
  EXPECT_EQ(s.result.unreleased, 0);
  EXPECT_EQ(s.after.seen, !c.ends) << "the program ends only on Quit and the close gadget";
  size_t to = s.after.seen ? s.after.checks : Checks.size();
  Outcome o = Between(s.before.checks, to);
  EXPECT_EQ(o.starts, c.starts);
  EXPECT_EQ(o.abandons, c.abandons);
  if (c.ends) {
    ASSERT_FALSE(Checks.empty());
    if (c.betweenLines) {
      EXPECT_TRUE(Checks.back().abandon);
      EXPECT_EQ(Checks.back().menVal, 0xF8C0);
    }
    return;
  }
  EXPECT_EQ(o.completes, c.starts - c.abandons) << "every image not abandoned is finished";
  if (c.check) c.check(s);
}

std::vector<DispatchCase> Cases() {
  auto unchanged = [](const Session &s) {
    EXPECT_EQ(s.after.factor, s.before.factor);
    EXPECT_EQ(s.after.maxCnt, s.before.maxCnt);
    EXPECT_EQ(s.after.power, s.before.power);
  };
  auto infoInFront = [](const Session &s) {
    EXPECT_TRUE(DrawingInFront(s.before));
    EXPECT_TRUE(InfoInFront(s.after));
  };
  auto prmSaved = [](const Session &) { EXPECT_EQ(FileSize("Mand.prm"), 48); };
  auto bmpSaved = [](const Session &) { EXPECT_GT(FileSize("Mand.bmp"), 54); };
  auto count40 = [](const Session &s) { EXPECT_EQ(s.after.maxCnt, 40); };
  auto magnified = [](const Session &s) { EXPECT_EQ(s.after.factor, 256); };
  auto powerUp = [](const Session &s) { EXPECT_EQ(s.after.power, 3); };
  auto sizeSet = [](const Session &s) {
    EXPECT_EQ(s.after.deltaP, 0.1);
    EXPECT_EQ(s.after.powerF, 0);
  };
  auto resized = [](const Session &s) {
    EXPECT_EQ(s.after.width, 400 - 22);
    EXPECT_EQ(s.after.height, 300 - 21);
  };
  // 323 x 251 to 418 x 299: the centre moves by half of 95 and of 48.
  auto resizedThrice = [](const Session &s) {
    EXPECT_EQ(s.after.width, 418);
    EXPECT_EQ(s.after.height, 299);
    EXPECT_EQ(s.after.xCenter, s.before.xCenter + 47.5);
    EXPECT_EQ(s.after.yCenter, s.before.yCenter + 24);
  };
  auto newPower = [](const Session &s) { EXPECT_EQ(s.after.powerN, 2.0 + 0.1); };
  const char *closedMenu = "move 100 200\npress right\nrelease right";
  return {
      {"BetweenAbout", true, "menu Project/About", 1, 0, false, infoInFront},
      {"BetweenRedraw", true, "menu Project/Redraw(Same P)", 2, 1, false, unchanged},
      {"BetweenSaveBmp", true, "menu Project/Save Image (bmp)", 1, 0, false, bmpSaved},
      {"BetweenSaveParm", true, "menu Project/Save Parm", 1, 0, false, prmSaved},
      {"BetweenLoadParm", true, "menu Project/Load Parm", 2, 1, false, LoadedView},
      {"BetweenQuit", true, "menu Project/Quit", 1, 1, true, nullptr},
      {"BetweenMaximumCount", true, "menu Maximum Count/Increase by 8", 1, 0, false, count40},
      {"BetweenMagnify", true, "menu Changes/Magnify", 2, 1, false, magnified},
      {"BetweenPowerUp", true, "menu Changes/Power Up", 1, 0, false, powerUp},
      {"BetweenFractionalPower", true, "menu Fractional Power/Set Increment Size to 0.1", 1, 0,
       false, sizeSet},
      {"BetweenCloseGadget", true, "quit", 1, 1, true, nullptr},
      {"BetweenNewSize", true, "resize 400 300", 2, 1, false, resized},
      {"BetweenLeftButton", true, "", 1, 0, false, unchanged},
      {"BetweenMenuClosed", true, closedMenu, 1, 0, false, unchanged},
      {"IdleAbout", false, "menu Project/About", 0, 0, false, infoInFront},
      {"IdleRedraw", false, "menu Project/Redraw(Same P)", 1, 0, false, unchanged},
      {"IdleSaveParm", false, "menu Project/Save Parm", 0, 0, false, prmSaved},
      {"IdleLoadParm", false, "menu Project/Load Parm", 1, 0, false, LoadedView},
      {"IdleQuit", false, "menu Project/Quit", 0, 0, true, nullptr},
      {"IdleMaximumCount", false, "menu Maximum Count/Increase by 8", 1, 0, false, count40},
      {"IdleMagnify", false, "menu Changes/Magnify", 1, 0, false, magnified},
      {"IdlePowerUp", false, "menu Changes/Power Up", 1, 0, false, powerUp},
      {"IdleFractionalPower", false, "menu Fractional Power/Set Increment Size to 0.1", 0, 0, false,
       sizeSet},
      {"IdleFractionThenRedraw", false,
       "menu Fractional Power/Set Increment Size to 0.1\nmenu Fractional Power/Increment Fraction "
       "by Size\nwait 1\nmenu Project/Redraw(Same P)",
       1, 0, false, newPower},
      {"IdleCloseGadget", false, "quit", 0, 0, true, nullptr},
      {"IdleThreeNewSizes", false, "resize 400 300\nresize 420 310\nresize 440 320", 1, 0, false,
       resizedThrice},
      {"IdleLeftClick", false, "move 100 100\nclick 100 100", 0, 0, false, unchanged},
      {"IdleMenuClosed", false, closedMenu, 0, 0, false, unchanged},
  };
}

INSTANTIATE_TEST_SUITE_P(Inputs, CoreDispatch, ::testing::ValuesIn(Cases()),
                         [](const auto &info) { return std::string(info.param.name); });

// The information window's close gadget (at the left of its title bar, reached
// once About has brought the window forward).
const std::string InfoClose = "click 5 5\n";

TEST(CoreDispatchInfoClose, WhileIdleTheDrawingWindowComesForwardActive) {
  // The shortcut reaches the drawing window's menu only if it is the active one.
  Session s = RunSession("menu Project/About\nwait 1\n" + InfoClose + "wait 1\nmove 1000 2\n");
  ASSERT_TRUE(s.after.seen);
  EXPECT_TRUE(DrawingInFront(s.after));
  Outcome o = Between(s.before.checks, s.after.checks);
  EXPECT_EQ(o.starts, 0) << "no new image";
  EXPECT_EQ(s.result.exitCode, 0);
  EXPECT_EQ(s.result.unreleased, 0);
}

TEST(CoreDispatchInfoClose, WhileIdleTheDrawingWindowIsActivated) {
  Session s = RunSession("menu Project/About\nwait 1\n" + InfoClose +
                         "wait 1\nkey ramiga+d\nwait 1\nmove 1000 2\n");
  ASSERT_TRUE(s.after.seen);
  EXPECT_EQ(s.after.maxCnt, 64) << "Right-Amiga D went to the drawing window";
}

// Three closes queue at the information window; the idle loop takes one a pass,
// so one is still waiting when the Redraw's image reaches its first line end.
TEST(CoreDispatchInfoClose, BetweenLinesTheImageGoesOn) {
  Session s = RunSession(
      "menu Project/About\nwait 1\n" + InfoClose + InfoClose + InfoClose +
      "wait 1\nmenu Project/Redraw(Same P)\nmove 100 250\npress left\nwait 1\nrelease left\n"
      "wait 1\nmove 1000 2\n");
  ASSERT_TRUE(s.after.seen);
  Outcome o = Between(s.before.checks, s.after.checks);
  EXPECT_TRUE(o.sawInfoMessage) << "a close was read between two lines";
  EXPECT_EQ(o.starts, 1);
  EXPECT_EQ(o.abandons, 0);
  EXPECT_EQ(o.completes, 1);
  EXPECT_TRUE(DrawingInFront(s.after));
  EXPECT_EQ(s.result.unreleased, 0);
}

}  // namespace
