// The count, power and resize commands, the input probe, the between-line check
// and the zoom box's pointer wait, on a headless machine with the program's own
// windows.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dos.h"
#include "exec.h"
#include "graphics.h"
#include "internal.h"
#include "intuition.h"
#include "machine.h"
#include "script.h"
#include "status.h"
#include "test_machine.h"

#include "core/input.h"
#include "core/params.h"
#include "core/startup.h"
#include "display/windows.h"
#include "input/messages.h"
#include "navigation/views.h"
#include "navigation/zoombox.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/start.h"
#include "shared/system.h"
#include "shared/view.h"
#include "tests/status_lines.h"

namespace {

// Drives the program's input handlers one call at a time and checks the globals they change. The
// fixture starts a headless machine, sets the view's globals by hand and opens the windows. Tests
// then either put a menu code in MenVal and call a command directly, or queue script input and let
// InputCheck, LineCheck or WaitChg find it. LineCheck joins the two: when the probe reports
// something, it reads the ports, carries out the pick and returns true if the image must end.
constexpr uint64_t DeltaPMinBits = 0x3D06849B86A12B9C;
// The double nearest 0.1. The smallest size above is thirteen divisions by ten below it, about
// 1e-14.
constexpr uint64_t DeltaPMaxBits = 0x3FB999999999999A;

uint64_t Bits(double d) { return std::bit_cast<uint64_t>(d); }

class CoreHandlers : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(StartHeadless("640x480x8"));
    started_ = true;
    LibsOpen();
    SetRegisters();
    PalOpt = 3;
    WindowSet();
    ScreenSet();
    ASSERT_NE(InfoWindow, nullptr);
    ASSERT_NE(IntWindow, nullptr);
    StartState(WBScreen->Width, WWidth, XC, YC);
  }
  void TearDown() override {
    if (!started_) return;
    ScreensClose();
    if (NewColorTable) FreeMem(NewColorTable, static_cast<uint32_t>(TableSize));
    NewColorTable = nullptr;
    ColorTable32 = nullptr;
    LibsClose();
    host::MachineStop();
  }
  // Feeds script lines and lets the layer deliver them.
  static void Input(const std::string &lines) {
    host::QueueScript(lines);
    Delay(1);
  }
  // Takes whatever the drawing window's port still holds.
  static void Drain() {
    do CheckIntMsg();
    while (IMClass != 0);
  }
  bool started_ = false;
};

// ---- Maximum Count ----

TEST_F(CoreHandlers, CountChangeKeepsTheCountWithinItsBounds) {
  // An Intuition menu code holds the menu in its low five bits and the item in the next six:
  // 0xF841 is menu 1, item 2, with no subitem. Items 0 to 3 here add 8, subtract 8, double and
  // halve. Results are held within 8 and 65535: 12 - 8 gives 8, and 32768 * 2 gives 65535 where 16
  // bits would wrap to 0.
  struct Case {
    int32_t before;
    uint16_t code;
    int32_t after;
  } cases[] = {
      {8, 0xF801, 16},         {12, 0xF821, 8},         {9, 0xF861, 8},
      {32, 0xF841, 64},        {33, 0xF861, 16},        {8, 0xF821, 8},
      {65530, 0xF801, 65535},  {65535, 0xF801, 65535},  {40000, 0xF841, 65535},
      {65535, 0xF861, 32767},  {65535, 0xF821, 65527},  {32768, 0xF841, 65535},
  };
  for (const Case &c : cases) {
    MaxCnt = c.before;
    MenVal = c.code;
    CountChange();
    EXPECT_EQ(MaxCnt, c.after) << "from " << c.before << " with 0x" << std::hex << c.code;
    EXPECT_EQ(MenVal, c.code) << "the code stays for the dispatch to act on";
  }
}

TEST_F(CoreHandlers, RepeatedDoublingAndIncreasingStopAtTheBound) {
  MaxCnt = 32;
  // The eleventh doubling would give 65536 and is held at 65535; the rest must stay there. On the
  // way down the thirteenth halving takes 15 to 7, which is raised to 8.
  for (int i = 0; i < 40; ++i) {
    MenVal = 0xF841;
    CountChange();
  }
  EXPECT_EQ(MaxCnt, MaxCntBound);
  for (int i = 0; i < 20; ++i) {
    MenVal = 0xF861;
    CountChange();
  }
  EXPECT_EQ(MaxCnt, 8);
}

// ---- Fractional Power ----

void Pick(uint16_t code) {
  // PowerChange consumes the code and leaves MenVal zero, whereas CountChange keeps it.
  MenVal = code;
  PowerChange();
}

TEST_F(CoreHandlers, IncrementSizeStopsExactlyAtItsLimits) {
  DeltaP = 0;
  Pick(0xF863);
  EXPECT_EQ(DeltaP, 0.0) << "multiplying a zero size leaves it zero";
  Pick(0xF843);
  EXPECT_EQ(Bits(DeltaP), DeltaPMinBits) << "dividing zero gives the smallest size";

  Pick(0xF803);
  EXPECT_EQ(Bits(DeltaP), DeltaPMaxBits);
  // Twelve divisions take 0.1 to about 1e-13, still above the smallest size.
  for (int i = 1; i <= 12; ++i) {
    Pick(0xF843);
    EXPECT_GT(DeltaP, std::bit_cast<double>(DeltaPMinBits)) << "division " << i;
  }
  Pick(0xF843);
  EXPECT_EQ(Bits(DeltaP), DeltaPMinBits) << "thirteen divisions reach the limit exactly";
  Pick(0xF843);
  EXPECT_EQ(Bits(DeltaP), DeltaPMinBits) << "and further ones stay there";

  // Repeats the multiplications without the clamp, to prove that rounding carries the last product
  // past 0.1.
  double product = std::bit_cast<double>(DeltaPMinBits);
  for (int i = 0; i < 13; ++i) product *= 10;
  ASSERT_GT(product, 0.1) << "the thirteenth product lies above 0.1, so the clamp matters";
  for (int i = 1; i <= 12; ++i) {
    Pick(0xF863);
    EXPECT_LT(DeltaP, 0.1) << "multiplication " << i;
  }
  Pick(0xF863);
  EXPECT_EQ(Bits(DeltaP), DeltaPMaxBits);
  EXPECT_EQ(MenVal, 0);
}

TEST_F(CoreHandlers, FractionStepsCarryIntoAndBorrowFromThePower) {
  // Power and fraction act as one number: 2.95 + 0.1 is 3.05, so the power becomes 3 and 0.05
  // remains. At power 1 a borrow has nothing to take, so 1.05 - 0.1 becomes 1.95.
  struct Case {
    int16_t power;
    double fraction, size;
    uint16_t code;
    int16_t wantPower;
    double wantFraction, wantSize;
  } cases[] = {
      {2, 0.95, 0.1, 0xF883, 3, 0.05, 0.1},   // carry
      {99, 0.95, 0.1, 0xF883, 9, 0.05, 0.1},  // past 99 to 9, not 100
      {2, 0.0, 0.1, 0xF8A3, 1, 0.9, 0.1},     // borrow: power 1.9
      {1, 0.05, 0.1, 0xF8A3, 1, 0.95, 0.1},   // the borrow stops at 1: power 1.95
      {2, 0.5, 0.0, 0xF883, 2, 0.5, 0.0},     // no size set: nothing moves
      {2, 0.5, 0.0, 0xF8A3, 2, 0.5, 0.0},
      {3, 0.3, 0.1, 0xF823, 3, 0.0, 0.0},     // size 0 also clears the fraction
      {2, 0.25, 0.1, 0xF883, 2, 0.35, 0.1},   // within the fraction
  };
  for (const Case &c : cases) {
    Power = c.power;
    PowerF = c.fraction;
    DeltaP = c.size;
    Pick(c.code);
    EXPECT_EQ(Power, c.wantPower) << c.power << " + " << c.fraction << ", code 0x" << std::hex
                                  << c.code;
    // Carrying leaves rounding error, since 0.95 + 0.1 - 1 is not exactly 0.05. The size is never
    // computed here, so it is compared exactly.
    EXPECT_NEAR(PowerF, c.wantFraction, 1e-12);
    EXPECT_GE(PowerF, 0.0);
    EXPECT_LT(PowerF, 1.0);
    EXPECT_EQ(DeltaP, c.wantSize);
    EXPECT_EQ(MenVal, 0);
  }
}

// The power command clears the information window (taking the time line with
// it); the count command only redraws it.
TEST_F(CoreHandlers, OnlyThePowerCommandClearsTheInformationWindow) {
  // A small block in pen 1 near the bottom left corner serves as a tracer: it survives a redraw
  // over the old contents but not a clear to pen 0.
  int x = 24, y = InfoWindow->Height - 24;
  auto mark = [&] {
    SetAPen(WBRast, 1);
    RectFill(WBRast, x, y, x + 8, y + 4);
    ASSERT_EQ(host::WindowPen(InfoWindow, x + 2, y + 2), 1);
  };
  mark();
  MenVal = 0xF801;
  CountChange();
  EXPECT_EQ(host::WindowPen(InfoWindow, x + 2, y + 2), 1);
  Pick(0xF803);
  EXPECT_EQ(host::WindowPen(InfoWindow, x + 2, y + 2), 0);
}

// ---- New window size ----

void ResizeInner(int width, int height) {
  // ChangeWindowBox takes outer sizes, so the borders are added to get the wanted inner area.
  ChangeWindowBox(IntWindow, IntWindow->LeftEdge, IntWindow->TopEdge,
                  width + IntWindow->BorderLeft + IntWindow->BorderRight,
                  height + IntWindow->BorderTop + IntWindow->BorderBottom);
}

TEST_F(CoreHandlers, ANewSizeKeepsTheMiddleOfTheView) {
  // The centre moves by half the size change in pixels, whatever Factor is. The half is kept: 300
  // to 401 moves it 50.5, although XC, a whole number, goes from 150 to 200.
  struct Case {
    int fromW, fromH, toW, toH;
    double moveX, moveY;
    int32_t xc, yc;
  } cases[] = {
      {300, 200, 400, 250, 50, 25, 200, 125},
      {300, 200, 401, 200, 50.5, 0, 200, 100},
      {301, 201, 200, 150, -50.5, -25.5, 100, 75},
  };
  for (const Case &c : cases) {
    ResizeInner(c.fromW, c.fromH);
    // Records the starting size that the next call measures the change from. This call may move
    // the centre too, so the view is set after it.
    GetWindowSize();
    ASSERT_EQ(WWidth, c.fromW);
    ASSERT_EQ(WHeight, c.fromH);
    XCenter = 123.25;
    YCenter = -17.5;
    Factor = 512;
    ResizeInner(c.toW, c.toH);
    MenVal = 0xF8A2;
    GetWindowSize();
    EXPECT_EQ(XCenter, 123.25 + c.moveX) << c.fromW << "x" << c.fromH << " to " << c.toW << "x"
                                         << c.toH;
    EXPECT_EQ(YCenter, -17.5 + c.moveY);
    EXPECT_EQ(RightEdge, c.toW);
    EXPECT_EQ(FarEdge, c.toH);
    EXPECT_EQ(WWidth, c.toW);
    EXPECT_EQ(WHeight, c.toH);
    EXPECT_EQ(XWidth, c.toW);
    EXPECT_EQ(XC, c.xc);
    EXPECT_EQ(YC, c.yc);
    EXPECT_EQ(HWidth, c.xc);
    EXPECT_EQ(HHeight, c.yc);
    EXPECT_EQ(BLeft, IntWindow->BorderLeft);
    EXPECT_EQ(BTop, IntWindow->BorderTop);
    EXPECT_EQ(Factor, 512) << "the scale stays";
    EXPECT_EQ(MenVal, 0xF8A2) << "the caller asks for the new image";
  }
}

// ---- The probe ----

TEST_F(CoreHandlers, ProbeReportsHeldButtonsAndEachRightAmigaPressOnce) {
  // A held button shows in repeated reads, a Right-Amiga press in one. The key combination sends
  // four bytes, two down and two up, so five reads run one past its end.
  struct Step {
    const char *input;
    std::vector<uint16_t> reads;
  } steps[] = {
      {"", {0, 0}},
      {"move 100 100\npress left", {1, 1}},
      {"release left", {0}},
      {"press right", {1, 1}},
      {"release right", {0}},
      {"key ramiga+d", {1, 0, 0, 0, 0}},
      {"key d", {0, 0, 0}},
  };
  for (const Step &s : steps) {
    if (*s.input) Input(s.input);
    std::vector<uint16_t> reads;
    for (size_t i = 0; i < s.reads.size(); ++i) reads.push_back(InputCheck());
    EXPECT_EQ(reads, s.reads) << "after \"" << s.input << "\"";
  }
}

// ---- The between-line check ----

// The drawing window's close gadget, clicked: its message goes to the port
// without anything the probe shows.
constexpr const char *CloseClick = "click 5 5";

// A menu pick is read at the next line end, as a shortcut is; a close click
// waits in the port until a line end at which a button is held.
TEST_F(CoreHandlers, APickIsReadAtTheNextLineEndACloseWhenAButtonIsHeld) {
  Input("menu Maximum Count/Increase by 8");
  EXPECT_FALSE(LineCheck()) << "a count change lets the image go on";
  EXPECT_EQ(MaxCnt, 40);
  EXPECT_EQ(host::PendingMessages(IntPort), 0);
  Input(CloseClick);
  ASSERT_EQ(host::PendingMessages(IntPort), 1);
  EXPECT_FALSE(LineCheck());
  EXPECT_EQ(host::PendingMessages(IntPort), 1) << "no button held: nothing is read";
  Input("move 100 100\npress left");
  EXPECT_TRUE(LineCheck());
  EXPECT_EQ(MenVal, 0xF8C0);
}

TEST_F(CoreHandlers, AShortcutMakesOneLineEndReadThePorts) {
  Input("key ramiga+d");
  EXPECT_FALSE(LineCheck());
  EXPECT_EQ(MaxCnt, 64) << "the shortcut's pick was read and carried out";
  Input(CloseClick);
  // The rest of the key's bytes show no fresh Right-Amiga press.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(LineCheck());
  EXPECT_EQ(host::PendingMessages(IntPort), 1);
  EXPECT_EQ(MaxCnt, 64);
}

// Typed as a user types: Right-Amiga goes down, a line end takes its byte and
// finds nothing, then the letter picks. The next line end takes the pick.
TEST_F(CoreHandlers, AShortcutTypedAfterRightAmigaWasSeenActsAtTheNextLineEnd) {
  auto key = [](uint8_t raw, char shortcut, bool ramiga) {
    host::InputEvent event{host::InputKind::Key};
    event.rawKey = raw;
    event.shortcut = shortcut;
    event.ramiga = ramiga;
    host::Deliver(event);
  };
  ActivateWindow(InfoWindow);  // as start-up and About leave it
  key(0x67, 0, true);
  EXPECT_FALSE(LineCheck());
  EXPECT_EQ(host::PendingMessages(IntPort), 0);
  uint8_t d = 0;
  ASSERT_TRUE(host::RawKeyOf('d', d));
  key(d, 'd', true);
  key(d | 0x80, 0, true);
  key(0x67 | 0x80, 0, false);
  EXPECT_FALSE(LineCheck());
  EXPECT_EQ(MaxCnt, 64) << "the pick was read at the first line end after it";
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(LineCheck());
  Input(CloseClick);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(LineCheck());
  EXPECT_EQ(host::PendingMessages(IntPort), 1) << "only one extra Right-Amiga down was shown";
}

TEST_F(CoreHandlers, AClosedMenuIsIgnoredAndTheNextPickStillCarriedOut) {
  Input(
      "move 100 100\npress right\nrelease right\nmenu Maximum Count/Increase by 8\nmove 100 "
      "100\npress left");
  EXPECT_FALSE(LineCheck());
  EXPECT_EQ(MaxCnt, 40);
}

// A close or a new size read by the second look at the drawing window's port must
// not be lost: they end the image as when they are read first.
TEST_F(CoreHandlers, WindowEventsBehindACountChangeStillEndTheImage) {
  Input("menu Maximum Count/Increase by 8\nresize 400 300\nmove 100 100\npress left");
  EXPECT_TRUE(LineCheck());
  EXPECT_EQ(MaxCnt, 40);
  EXPECT_EQ(MenVal, 0xF820);
  EXPECT_EQ(WWidth, 400 - IntWindow->BorderLeft - IntWindow->BorderRight);
  EXPECT_EQ(WHeight, 300 - IntWindow->BorderTop - IntWindow->BorderBottom);

  Input("release left");
  Drain();
  Input("menu Maximum Count/Increase by 8\nquit\nmove 100 100\npress left");
  EXPECT_TRUE(LineCheck());
  EXPECT_EQ(MaxCnt, 48);
  EXPECT_EQ(MenVal, 0xF8C0);
}

// A command taken between two lines that changes how the next ones are computed
// says from which line (counted from 1) on the status line; one that changes
// nothing of them (About) adds no note.
TEST_F(CoreHandlers, ACommandBetweenLinesSaysFromWhichLine) {
  std::vector<std::string> lines;
  host::SetBackend(std::make_unique<StatusLines>(&lines));
  auto shown = [&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(110));  // the title's pace
    host::Pump();
    return lines.empty() ? std::string() : lines.back();
  };
  ytemp = 459;
  Input("menu Maximum Count/Double");  // Double
  EXPECT_FALSE(LineCheck());
  EXPECT_NE(shown().find("Count 64 from line 461 down; above it, count 32"), std::string::npos)
      << shown();
  HostImageStarts(251, HostImageKind::Doubles);
  Input("menu Project/About");  // About
  EXPECT_FALSE(LineCheck());
  EXPECT_EQ(shown().find("from line"), std::string::npos) << shown();
  host::SetBackend(host::MakeHeadlessBackend());
}

TEST_F(CoreHandlers, ARedrawEndsTheImageAndAMaximumCountDoesNot) {
  struct Case {
    const char *pick;
    bool abandon;
    std::function<bool()> done;
  } cases[] = {
      {"menu Project/Redraw(Same P)", true, [] { return MenVal == 0xF820; }},  // Redraw(Same P)
      {"menu Project/Quit", true, [] { return MenVal == 0xF8C0; }},            // Quit
      {"menu Maximum Count/Double", false, [] { return MaxCnt == 64; }},       // Double
      {"menu Fractional Power/Set Increment Size to 0.1", false,
       [] { return DeltaP == 0.1; }},  // Set Increment Size to 0.1
  };
  for (const Case &c : cases) {
    Input(std::string(c.pick) + "\nmove 100 100\npress left");
    EXPECT_EQ(LineCheck(), c.abandon) << c.pick;
    EXPECT_TRUE(c.done()) << c.pick;
    Input("release left");
    Drain();
  }
}

// ---- The zoom box's wait ----

TEST_F(CoreHandlers, WaitChgWaitsForThePointerFivePixelsRightOfTheAnchor) {
  Input("move 20 100");
  // The box is already 6 wide, so WaitChg must return without taking the pointer's 20.
  Box::x1 = 100;
  Box::x2 = 106;
  WaitChg();
  EXPECT_EQ(Box::x2, 106) << "already wide enough: the pointer is not read";

  Box::x2 = 100;
  // Queued without a delay, so that the moves happen while WaitChg waits. Distances 2 and 4 are
  // too small and 5 ends the wait; the move to 150 comes a tick later and must not be seen.
  host::QueueScript("move 102 100\nwait 1\nmove 104 100\nwait 1\nmove 105 100\npress left\n"
                    "wait 1\nmove 150 100");
  WaitChg();
  EXPECT_EQ(Box::x2, 105);
  EXPECT_EQ(host::PendingMessages(IntPort), 1) << "the press waits: no message is read";
}

}  // namespace
