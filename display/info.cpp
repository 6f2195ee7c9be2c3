// The information window's text: the system, the memory and the view's parameters.
#include "display/info.h"

#include <cstdio>
#include <cstring>

#include "exec.h"
#include "graphics.h"

#include "display/windows.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/screen.h"
#include "shared/view.h"
#include "timing/clock.h"

namespace {

const char Blanks8[] = "        ";
const char Blanks24[] = "                        ";
const char IntFormula[] = "The algorithm is z  + z -> z, where z = x + iy.";
const char WideIntFormula[] = "The algorithm is z   + z -> z, where z = x + iy.";
// The gap after z holds the 16 characters that RaisedPower keeps of a fractional power; the two
// formulas above leave room for one digit and for two.
const char PolarFormula[] = "The algorithm is z                 + z -> z, where z = R*exp(i0).";
// "The algorithm is z": the power is raised right after it.
constexpr uint32_t PowerColumn = 18;

void Draw(const char *s) { Text(WBRast, s, static_cast<uint32_t>(std::strlen(s))); }

void DrawAt(int32_t x, int32_t y, const char *s) {
  Move(WBRast, x, y);
  Draw(s);
}

void Centred(int32_t y, uint32_t pen, const char *s) {
  SetAPen(WBRast, pen);
  DrawAt(GethPos(s), y, s);
}

// The label, blanks over whatever value stood after it, then the new value.
void Wiped(int32_t x, int32_t y, const char *label, const char *blanks, const char *value) {
  DrawAt(x, y, label);
  // JAM2, set by WriteStuff, makes the blanks paint their background and so erase the old value;
  // the new value is then placed by the label's width, as Draw has moved the pen past the blanks.
  Draw(blanks);
  DrawAt(x + TextLength(WBRast, label, static_cast<uint32_t>(std::strlen(label))), y, value);
}

void WipedInt(int32_t x, int32_t y, const char *label, int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  Wiped(x, y, label, Blanks8, text);
}

void WipedPosition(int32_t x, int32_t y, const char *label, double value) {
  char text[40];
  // No more than 22 characters against 24 blanks: -1.25 gives "-1.25000000000000e+00", 21 of them.
  std::snprintf(text, sizeof text, "%#.14e", value);
  Wiped(x, y, label, Blanks24, text);
}

void Memory(int32_t xl, int32_t xr, int32_t y) {
  char text[48];
  std::snprintf(text, sizeof text, "Chip Memory Free = %u", AvailMem(MEMF_CHIP));
  DrawAt(xl, y, text);
  std::snprintf(text, sizeof text, "Fast Memory Free = %u", AvailMem(MEMF_FAST));
  DrawAt(xr, y, text);
}

// "i0" overdrawn with "i-" in JAM1 reads as i theta.
void OverdrawTheta(int32_t x, int32_t y) {
  char theta[sizeof PolarFormula];
  // The copy is needed because the formula is const; its last 0 is the one in "i0".
  std::memcpy(theta, PolarFormula, sizeof PolarFormula);
  *std::strrchr(theta, '0') = '-';
  SetDrMd(WBRast, JAM1);
  Move(WBRast, x, y);
  // Stopping two characters early leaves out ").", so the text ends at the dash; JAM1 draws no
  // background, which keeps the 0 underneath visible.
  Text(WBRast, theta, static_cast<uint32_t>(std::strlen(theta) - 2));
  SetDrMd(WBRast, JAM2);
}

void RaisedPower(int32_t x, int32_t y) {
  char text[40];
  if (PowerF == 0) {
    std::snprintf(text, sizeof text, "%d", Power);
  } else {
    std::snprintf(text, sizeof text, "%#2.16f", PowerN);
    // Sixteen decimals are cut to fit the gap: 2.5 is printed as "2.5000000000000000" and shown as
    // "2.50000000000000".
    text[16] = '\0';
  }
  DrawAt(x, y - TFHeight / 3, text);
}

void Formula(int32_t y) {
  const char *line = PowerF != 0 ? PolarFormula : Power < 10 ? IntFormula : WideIntFormula;
  SetAPen(WBRast, 3);
  int32_t x = GethPos(line);
  DrawAt(x, y, line);
  if (PowerF != 0) OverdrawTheta(x, y);
  RaisedPower(x + TextLength(WBRast, line, PowerColumn), y);
}

void ScreenLine(int32_t y) {
  char text[96];
  std::snprintf(text, sizeof text,
                "'Exploring the Julia Sets' is on the %d bit screen with palette option %d!",
                SDepth, PalOpt);
  Centred(y, 1, text);
}

// The version, the machine and its memory; returns the last baseline.
int32_t SystemLines(int32_t xl, int32_t xr, int32_t t, int32_t l) {
  int32_t y = t + InfBTop;
  Centred(y, 1, "OrviMOS Beta 2.0 (3/28/2001)");
  DrawAt(40, y += 2 * t + l, "System Hardware: ");
  // Continues at the pen position the label left, so nothing may move the pen between the two.
  DescribeSystem();
  Memory(xl, xr, y += t);
  return y;
}

// The magnification and the centre: the doubles', or past their range what
// they stand for.
void ViewLines(int32_t xl, int32_t xr, int32_t &y, int32_t t, int32_t l) {
  // XCenter and YCenter are the origin's pixel position, so the centre pixel's point is its
  // distance from there over Factor: HWidth 320, XCenter 420 and Factor 200 give -0.5.
  ShownView shown{(HWidth - XCenter) / Factor, (HHeight - YCenter) / Factor, ""};
  // A source that returns false must leave re and im alone, since they are still drawn below.
  if (!StandInShown || !StandInShown(shown))
    std::snprintf(shown.magnification, sizeof shown.magnification, "%e", Factor);
  char text[80];
  std::snprintf(text, sizeof text, "Magnification = %s", shown.magnification);
  DrawAt(xl, y += l, text);
  WipedInt(xr, y, "Maximum Count = ", MaxCnt);
  Centred(y += l, 3, "Window center is at ");
  SetAPen(WBRast, 1);
  WipedPosition(xl, y += t, "x = ", shown.re);
  WipedPosition(xr, y, "y = ", shown.im);
}

}  // namespace

bool (*StandInShown)(ShownView &view) = nullptr;

int16_t GethPos(const char *s) {
  int32_t width = TextLength(WBRast, s, static_cast<uint32_t>(std::strlen(s)));
  return static_cast<int16_t>(((IWWidth - width) >> 1) + InfBLeft);
}

void DescribeSystem() { Draw(CPUStrBuf); }

void WriteStuff() {
  if (!WBRast) return;
  const int32_t t = TFHeight;
  // A line and a half less a pixel: a font height of 8 gives 11.
  const int32_t l = ((3 * t) >> 1) - 1;
  const int32_t xl = IWWidth >> 3;
  const int32_t xr = IWWidth * 61 / 100;
  SetDrMd(WBRast, JAM2);
  int32_t y = SystemLines(xl, xr, t, l);
  Centred(y += l, 2, "Use the menu options on the Julia Window to change the following parameters!");
  // Centred leaves its own pen set, so the values need theirs chosen again.
  SetAPen(WBRast, 1);
  WipedInt(xl, y += l, "Image Width =  ", WWidth);
  WipedInt(xr, y, "Image Height = ", WHeight);
  // y goes in by reference and comes back at the position line's baseline, from which the formula
  // is spaced.
  ViewLines(xl, xr, y, t, l);
  Formula(y += l);
  Centred(y += l, 2, "Click on the Close Gadget to bring the Julia Window forward!");
  ScreenLine(y + ((3 * t) >> 1));
}
