// The commands of the keys and mouse buttons beside the menus.
#include "navigation/keys.h"

#include "intuition.h"

#include "files/export_png.h"
#include "input/messages.h"
#include "navigation/history.h"
#include "navigation/hold.h"
#include "navigation/moves.h"

namespace {

enum class Alt { Without, With, Either };

struct KeyCommand {
  uint16_t code;
  Alt alt;
  void (*command)();
};

void PanLeft() { PanStep(-1, 0); }
void PanRight() { PanStep(1, 0); }
void PanUp() { PanStep(0, -1); }
void PanDown() { PanStep(0, 1); }
void WheelIn() { WheelZoom(1, IMMouseX, IMMouseY); }
void WheelOut() { WheelZoom(-1, IMMouseX, IMMouseY); }

// KeyMessage runs the first row that matches. The two rows for each of the left and right arrows
// differ in Alt, so no key press fits both.
const KeyCommand Keys[] = {
    {RAWKEY_HOME, Alt::Either, Home},
    {RAWKEY_LEFT, Alt::With, Back},
    {RAWKEY_RIGHT, Alt::With, Forward},
    {RAWKEY_MOUSE_BACK, Alt::Either, Back},
    {RAWKEY_MOUSE_FORWARD, Alt::Either, Forward},
    {RAWKEY_LEFT, Alt::Without, PanLeft},
    {RAWKEY_RIGHT, Alt::Without, PanRight},
    {RAWKEY_UP, Alt::Either, PanUp},
    {RAWKEY_DOWN, Alt::Either, PanDown},
    {RAWKEY_WHEEL_AWAY, Alt::Either, WheelIn},
    {RAWKEY_WHEEL_TOWARDS, Alt::Either, WheelOut},
    {RAWKEY_F2, Alt::Either, ExportPng},  // Export PNG
};

bool Matches(const KeyCommand &key, uint16_t code, bool alt) {
  if (key.code != code) return false;
  // With needs alt true and Without needs it false: for Without and no Alt held, false == false
  // matches.
  return key.alt == Alt::Either || (key.alt == Alt::With) == alt;
}

// A key without a command here (Escape outside the zoom box) does nothing.
void KeyMessage() {
  const uint16_t code = MenVal;
  const bool alt = (IMQual & (IEQUALIFIER_LALT | IEQUALIFIER_RALT)) != 0;
  // The code is copied first and MenVal cleared before the command runs, so that a CodeRedraw the
  // command leaves there survives.
  ClearCommand();
  for (const KeyCommand &key : Keys) {
    if (!Matches(key, code, alt)) continue;
    key.command();
    return;
  }
}

// A press that starts a hold, or the release of the button that holds.
bool ButtonMessage() {
  const bool shift = (IMQual & (IEQUALIFIER_LSHIFT | IEQUALIFIER_RSHIFT)) != 0;
  const bool ctrl = (IMQual & IEQUALIFIER_CONTROL) != 0;
  const uint16_t code = MenVal;
  // HoldButton has bit 0x80 set, so the press code matches as well as the release: SELECTDOWN 0x68
  // gives 0xE8, SELECTUP.
  const bool ends = HoldMode != HoldNone && (code | 0x80) == HoldButton;
  if (code == MIDDLEDOWN || (code == SELECTDOWN && (shift || ctrl))) {
    ClearCommand();
    // Shift wins when Ctrl is held too. The middle button ignores both and waits for HoldStep to
    // choose between drag and zoom.
    HoldStart(code == MIDDLEDOWN ? HoldWaiting : shift ? HoldZoomIn : HoldZoomOut, code,
              IMMouseX, IMMouseY);
  } else if (ends || code == MIDDLEUP) {
    ClearCommand();
    // A middle release with no hold of its own is still consumed, but ends nothing.
    if (ends) HoldEnd();
  } else {
    // MenVal is still untouched here, so the caller can handle a plain left click.
    return false;
  }
  return true;
}

}  // namespace

bool NavigationMessage() {
  if (IntClass == IDCMP_RAWKEY) {
    KeyMessage();
    return true;
  }
  return IntClass == IDCMP_MOUSEBUTTONS && ButtonMessage();
}
