// The rubber-band zoom box. The outline is drawn by complementing pixels, so a
// second drawing of the same outline erases it without a copy of the image.
#include "navigation/zoombox.h"

#include <cstdio>
#include <utility>

#include "cybergraphics.h"
#include "dos.h"
#include "graphics.h"
#include "intuition.h"
#include "probe.h"
#include "status.h"

#include "display/menus.h"
#include "display/windows.h"
#include "input/messages.h"
#include "navigation/views.h"
#include "shared/screen.h"
#include "shared/system.h"
#include "shared/view.h"

namespace Box {
int16_t x1, y1, x2, y2;
int16_t DeltaX, DeltaY;
int16_t PolyTab[10];
int PolyPnt;
}  // namespace Box

namespace {

// A resize while the box is chosen must not be lost; it is taken over once the
// box has been applied to the view of the image the user saw.
bool Resized;
// Escape ended the box before its release.
bool Left;

constexpr uint8_t EscapeDown = KeyboardByte(RAWKEY_ESCAPE);

// The box reads the port itself, past the messages kept for after it. What the
// user asks of the program meanwhile (a menu pick or shortcut, a key, the close
// gadget) is kept for after the box; Escape leaves it.
void BoxMessage() {
  TakeDrawingMessage();
  if (IMClass == IDCMP_NEWSIZE) Resized = true;
  const bool escape = IMClass == IDCMP_RAWKEY && MenVal == RAWKEY_ESCAPE;
  const bool kept = IMClass == IDCMP_CLOSEWINDOW || (IMClass == IDCMP_RAWKEY && !escape) ||
                    (IMClass == IDCMP_MENUPICK && MenVal != MENUNULL);
  if (kept) KeepMessage(MenVal, IMClass, IMQual, IMMouseX, IMMouseY);
  if (escape) Left = true;
  if (kept || escape) ClearCommand();
}

// Between the press and the first outline no message is read: Escape is seen
// in the keyboard's register.
bool EscapePressed() {
  const uint8_t key = ReadReg8(SDRV);
  if (key != 0) WriteReg8(SDRV, 0);
  return key == EscapeDown;
}

void TakeAnchor() {
  Box::x1 = IntWindow->MouseX;
  Box::y1 = IntWindow->MouseY;
}

void WaitForPress() {
  do {
    TakeAnchor();
    BoxMessage();
  } while (MenVal != SELECTDOWN && !Left);
}

void Track() {
  do {
    BoxMessage();
    PolyClear();
    PolyUpDate();
    Delay(1);
  } while (MenVal != SELECTUP && !Left);
}

// The outline from the 5-pixel move to the release, erased at the end.
void DrawBox() {
  TakeAnchor();
  SetDrMd(CWRast, COMPLEMENT);
  WaitChg();
  if (!Left) {
    PolyUpDate();
    Track();
    PolyClear();
  }
  SetDrMd(CWRast, JAM1);
}

void LeaveBox() {
  HostStatus("Zoom box left: the view is unchanged");
  ClearCommand();
}

void ShowBoxActivity() {
  HostActivity("Zoom box: press the left button at a corner, move right and release; "
               "Escape leaves it");
}

// The half-open run [lo, hi) cut to [first, first + size).
void ClipRun(int &lo, int &hi, int first, int size) {
  if (lo < first) lo = first;
  if (hi > first + size) hi = first + size;
}

bool Inside(int v, int first, int size) { return v >= first && v < first + size; }

void TogglePen(int x, int y) {
  int32_t p = ReadPixel(CWRast, x, y);
  SetAPen(CWRast, static_cast<uint8_t>(255 - p));
  WritePixel(CWRast, x, y);
}

void ToggleRgb(int x, int y) {
  RastPort *rp = &WBScreen->RastPort;
  int sx = x + IntWindow->LeftEdge;
  int sy = y + IntWindow->TopEdge;
  uint32_t v = ReadRGBPixel(rp, sx, sy);
  WriteRGBPixel(rp, sx, sy, (0xFFFFFF - v) & 0xFFFFFF);
}

// One edge, covering its lower end and leaving out its upper end, confined to
// the drawing area. The ends are the box's signed window coordinates: a corner
// left of or above the window must not turn into a run tens of thousands long.
void ToggleRun(uint16_t ux1, uint16_t uy1, uint16_t ux2, uint16_t uy2,
               void (*toggle)(int, int)) {
  int ax = static_cast<int16_t>(ux1), ay = static_cast<int16_t>(uy1);
  int bx = static_cast<int16_t>(ux2), by = static_cast<int16_t>(uy2);
  if (ay > by) std::swap(ay, by);
  if (ay == by) {
    if (ax > bx) std::swap(ax, bx);
    if (!Inside(ay, BTop, WHeight)) return;
    ClipRun(ax, bx, BLeft, WWidth);
    for (int x = ax; x < bx; x++) toggle(x, ay);
  } else {
    if (!Inside(ax, BLeft, WWidth)) return;
    ClipRun(ay, by, BTop, WHeight);
    for (int y = ay; y < by; y++) toggle(ax, y);
  }
}

}  // namespace

// A box without width would make the view unusable: it changes nothing, and the
// image in progress goes on.
void ApplyBox() {
  if (Box::DeltaX == 0) {
    std::printf("The zoom box had no width: the view is unchanged.\n");
    ClearCommand();
    return;
  }
  double s = XWidth / Box::DeltaX;
  MapNextView(Box::x1 - BLeft, Box::y1 - BTop, s, 0, 0);
  TakeScaledView((XCenter - (Box::x1 - BLeft)) * s, (YCenter - (Box::y1 - BTop)) * s, s * Factor);
}

void DoZoom() {
  Box::x1 = Box::y1 = Box::x2 = Box::y2 = 0;
  Resized = false;
  Left = false;
  ShowBoxActivity();
  WaitForPress();
  if (!Left) DrawBox();
  HostActivity("");
  if (Left)
    LeaveBox();
  else
    ApplyBox();
  if (Resized) {
    GetWindowSize();
    AskRedraw();
  }
}

// The pointer cannot pass the screen's right edge: held there, it is as far
// as the box can open (perhaps no width at all).
void WaitChg() {
  const int16_t edge = static_cast<int16_t>(IntWindow->WScreen->Width - 1 - IntWindow->LeftEdge);
  while (Box::x2 - Box::x1 < 5 && Box::x2 < edge && !Left) {
    Left = EscapePressed();
    Box::x2 = IntWindow->MouseX;
    Delay(1);
  }
}

void PolyUpDate() {
  using Box::x1, Box::y1, Box::x2, Box::y2, Box::PolyTab, Box::PolyPnt;
  x2 = IntWindow->MouseX;
  Box::DeltaX = x2 - x1;
  Box::DeltaY = (WHeight * Box::DeltaX) / WWidth;
  y2 = y1 + Box::DeltaY;
  const int16_t points[10] = {x1, y1, x2, y1, x2, y2, x1, y2, x1, y1};
  for (PolyPnt = 0; PolyPnt < 10; PolyPnt++) PolyTab[PolyPnt] = points[PolyPnt];
  DrawPoly();
}

void PolyClear() { DrawPoly(); }

void DrawPoly() {
  using Box::PolyTab, Box::PolyPnt;
  for (PolyPnt = 0; PolyPnt < 8; PolyPnt += 2) {
    LineToggle(PolyTab[PolyPnt], PolyTab[PolyPnt + 1], PolyTab[PolyPnt + 2],
               PolyTab[PolyPnt + 3]);
  }
}

void LineToggle(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  if (SDepth > 8) {
    TrueToggle(x1, y1, x2, y2);
    return;
  }
  ToggleRun(x1, y1, x2, y2, TogglePen);
}

void TrueToggle(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2) {
  ToggleRun(x1, y1, x2, y2, ToggleRgb);
}
