// The information window's text, checked pixel for pixel against a window of the
// same size in which the test draws the lines it expects where it expects them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "inspect.h"
#include "test_display_machine.h"

#include "display/info.h"
#include "display/windows.h"
#include "shared/iteration.h"
#include "shared/screen.h"
#include "shared/start.h"
#include "shared/view.h"
#include "timing/clock.h"

namespace {

// One expected piece of text. x and y go to Move, so they count from the window's corner, borders
// included, and y is the baseline, not the top of the letters. The order of a list matters,
// because a normal line is drawn in JAM2 and paints its whole character cells over whatever an
// earlier line left there.
struct Line {
  int x, y;
  uint32_t pen;
  std::string text;
  bool overdraw = false;  // JAM1 over what is there
};

// With the 8-pixel system font, top border 11 and left border 4.
constexpr int Width = 656, Left = 4, XL = 656 / 8, XR = 656 * 61 / 100;

// A centred line's middle lies in the middle of Width, moved right by the left border: 28
// characters take 224 pixels, so the text starts at (656 - 224) / 2 + 4 = 220. The cast keeps the
// subtraction signed.
int Centre(const std::string &s) { return (Width - 8 * static_cast<int>(s.size())) / 2 + Left; }

Line Centred(int y, uint32_t pen, const std::string &s) { return {Centre(s), y, pen, s}; }

// The format must take exactly one unsigned value. The longest use, 19 characters of label and up
// to 10 digits, fits the buffer with its ending zero.
std::string Number(const char *format, unsigned value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Every line but the formula and the screen line, for the view of the test.
std::vector<Line> FixedLines(const std::string &width, const std::string &height,
                             const std::string &count, const std::string &x,
                             const std::string &y) {
  // The two memory figures are read while this list is built, so they match the window only if
  // free memory has not changed since WriteStuff. ExpectSameText opens its own window after the
  // list is complete.
  return {
      Centred(19, 1, "OrviMOS Beta 2.0 (3/28/2001)"),
      {40, 46, 1, "System Hardware: PPC 604e, 200 MHz, bus 50 MHz"},
      {XL, 54, 1, Number("Chip Memory Free = %u", AvailMem(MEMF_CHIP))},
      {XR, 54, 1, Number("Fast Memory Free = %u", AvailMem(MEMF_FAST))},
      Centred(65, 2, "Use the menu options on the Julia Window to change the following parameters!"),
      {XL, 76, 1, "Image Width =  " + width},
      {XR, 76, 1, "Image Height = " + height},
      {XL, 87, 1, "Magnification = 1.280000e+02"},
      {XR, 87, 1, "Maximum Count = " + count},
      Centred(98, 3, "Window center is at "),
      {XL, 106, 1, "x = " + x},
      {XR, 106, 1, "y = " + y},
      Centred(128, 2, "Click on the Close Gadget to bring the Julia Window forward!"),
  };
}

std::vector<Line> Formula(const std::string &text, const std::string &power) {
  // The power goes into the blanks the text leaves after its 18th character, the first z, two
  // pixels higher than the rest. For the 47-character formula x is 144 and the power stands at
  // 288. It has to follow the text in the list, whose blanks would otherwise be painted over it.
  int x = Centre(text);
  std::vector<Line> lines = {{x, 117, 3, text}, {x + 18 * 8, 115, 3, power}};
  size_t zero = text.find("(i0)");
  // The bar goes through the 0, two characters after the opening bracket. It is drawn in JAM1,
  // since JAM2 would wipe the 0 beneath it. Formulas without "(i0)" get no bar.
  if (zero != std::string::npos)
    lines.push_back({x + 8 * static_cast<int>(zero + 2), 117, 3, "-", true});
  return lines;
}

// The length of the numbers moves the whole line: with depth 0 and option 3 it has 72 characters
// and starts at 44, with depth 16 it has 73 and starts at 40.
Line ScreenLine(int depth, int option) {
  char text[96];
  std::snprintf(text, sizeof text,
                "'Exploring the Julia Sets' is on the %d bit screen with palette option %d!",
                depth, option);
  return Centred(140, 1, text);
}

// A window like the information window, with the expected lines in it.
Window *Reference(const std::vector<Line> &lines) {
  // Size and flags are copied from the information window so that both get the same borders and
  // the same inner area. The caller closes the window; null means it could not be opened.
  NewWindow n{};
  n.Width = InfoWindow->Width;
  n.Height = InfoWindow->Height;
  n.Flags = InfoWindow->Flags;
  n.Screen = WBScreen;
  n.Type = PUBLICSCREEN;
  n.MinWidth = 100;
  n.MinHeight = 75;
  Window *w = OpenWindow(&n);
  if (!w) return nullptr;
  RastPort *rp = w->RPort;
  SetBPen(rp, 0);
  for (const Line &l : lines) {
    SetDrMd(rp, l.overdraw ? JAM1 : JAM2);
    SetAPen(rp, l.pen);
    Move(rp, l.x, l.y);
    Text(rp, l.text.c_str(), static_cast<uint32_t>(l.text.size()));
  }
  return w;
}

// Compares the text areas; reports the first pixel that differs.
void ExpectSameText(const std::vector<Line> &lines) {
  Window *ref = Reference(lines);
  ASSERT_NE(ref, nullptr);
  // Pixels are compared at the same coordinates in both windows, which means something only if the
  // borders agree.
  ASSERT_EQ(ref->BorderTop, InfoWindow->BorderTop);
  ASSERT_EQ(ref->BorderLeft, InfoWindow->BorderLeft);
  int differ = 0, inked = 0;
  for (int y = InfoWindow->BorderTop; y < InfoWindow->Height - InfoWindow->BorderBottom; ++y) {
    for (int x = InfoWindow->BorderLeft; x < InfoWindow->Width - InfoWindow->BorderRight; ++x) {
      uint32_t got = host::WindowPixel(InfoWindow, x, y);
      uint32_t want = host::WindowPixel(ref, x, y);
      // The inner top-left pixel serves as the background colour, as no expected line reaches that
      // corner. The count of other pixels shows below that the reference really holds text, since
      // two blank windows would also be equal.
      if (want != host::WindowPixel(ref, InfoWindow->BorderLeft, InfoWindow->BorderTop)) ++inked;
      // Only the first difference is reported with its place and colours; the others are just
      // counted.
      if (got != want && differ++ == 0)
        ADD_FAILURE() << "first difference at " << x << "," << y << ": " << std::hex << got
                      << " instead of " << want;
    }
  }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(inked, 1000);
  CloseWindow(ref);
}

std::vector<Line> Join(std::vector<Line> a, const std::vector<Line> &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

class DisplayInfo : public DisplayTest {
 protected:
  // Each call starts a fresh machine, so a test may call it more than once. The checks on font
  // height, border and width guard the numbers the expected positions are built on. A failed
  // ASSERT leaves only this method, not the test that called it.
  void Open(const char *screen) {
    ASSERT_TRUE(Start(screen));
    WindowSet();
    ASSERT_NE(InfoWindow, nullptr);
    ASSERT_EQ(TFHeight, 8);
    ASSERT_EQ(InfBTop, 11);
    ASSERT_EQ(IWWidth, Width);
    // A fixed text, so that the hardware line does not depend on the machine the tests run on.
    std::strcpy(CPUStrBuf, "PPC 604e, 200 MHz, bus 50 MHz");
    WWidth = 323;
    WHeight = 251;
    // 161 and 125 are the centre pixel of a 323 x 251 image, (323 - 1) / 2 and (251 - 1) / 2.
    StartState(WBScreen->Width, WWidth, 161, 125);
  }
};

TEST_F(DisplayInfo, EveryLineAtItsBaselineWithItsPen) {
  Open("800x600x8");
  WriteStuff();
  ExpectSameText(Join(FixedLines("323", "251", "32", "0.00000000000000e+00",
                                 "0.00000000000000e+00"),
                      Join(Formula("The algorithm is z  + z -> z, where z = x + iy.", "2"),
                           {ScreenLine(0, 3)})));
}

// Shorter values drawn over longer ones leave nothing of the old ones behind.
TEST_F(DisplayInfo, NewValuesWipeTheOldOnes) {
  // The first values are longer in width, height and count: "65535" becomes "8", so four old
  // digits must vanish. At magnification 128 the centre shown is (161 - XCenter) / 128 and (125 -
  // YCenter) / 128, which gives -1.5 and 0.25 for the second set, both exact in doubles.
  Open("800x600x8");
  WWidth = 1234;
  WHeight = 1000;
  MaxCnt = 65535;
  XCenter = 161 + 128 * 12345.678;
  YCenter = 125 - 128 * 98765.4321;
  WriteStuff();
  WWidth = 323;
  WHeight = 251;
  MaxCnt = 8;
  XCenter = 161 + 128 * 1.5;
  YCenter = 125 - 128 * 0.25;
  WriteStuff();
  ExpectSameText(Join(FixedLines("323", "251", "8", "-1.50000000000000e+00",
                                 "2.50000000000000e-01"),
                      Join(Formula("The algorithm is z  + z -> z, where z = x + iy.", "2"),
                           {ScreenLine(0, 3)})));
}

TEST_F(DisplayInfo, FormulaWithItsRaisedPower) {
  const struct {
    int16_t power;
    double fraction, whole;
    const char *text, *raised;
  } cases[] = {
      {2, 0, 2, "The algorithm is z  + z -> z, where z = x + iy.", "2"},
      {12, 0, 12, "The algorithm is z   + z -> z, where z = x + iy.", "12"},
      {2, 0.5, 2.5, "The algorithm is z                 + z -> z, where z = R*exp(i0).",
       "2.50000000000000"},
  };
  // The power is set after Open, on a new machine for each case, with PowerN as the sum of Power
  // and PowerF. A whole power is expected as a plain integer, 2.5 with fourteen decimals.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    Open("800x600x8");
    Power = c.power;
    PowerF = c.fraction;
    PowerN = c.whole;
    WriteStuff();
    ExpectSameText(Join(FixedLines("323", "251", "32", "0.00000000000000e+00",
                                   "0.00000000000000e+00"),
                        Join(Formula(c.text, c.raised), {ScreenLine(0, 3)})));
  }
}

TEST_F(DisplayInfo, ScreenLineNamesDepthAndPaletteOption) {
  Open("800x600x16");
  PalOpt = 5;
  WriteStuff();
  ExpectSameText(Join(FixedLines("323", "251", "32", "0.00000000000000e+00",
                                 "0.00000000000000e+00"),
                      Join(Formula("The algorithm is z  + z -> z, where z = x + iy.", "2"),
                           {ScreenLine(16, 5)})));
}
