// Command dispatch: the between-line check, the idle loop and the Project menu.
#include "core/input.h"

#include <cstdio>

#include "dos.h"
#include "intuition.h"
#include "status.h"

#include "core/params.h"
#include "display/info.h"
#include "display/menus.h"
#include "display/windows.h"
#include "files/bmp.h"
#include "files/iff.h"
#include "files/prm.h"
#include "input/messages.h"
#include "navigation/changes.h"
#include "navigation/hold.h"
#include "navigation/keys.h"
#include "navigation/views.h"
#include "palette/palette.h"
#include "shared/iteration.h"

namespace {

void DrawingForward(bool activate) {
  ScreenToFront(IntWindow->WScreen);
  WindowToFront(IntWindow);
  if (activate) ActivateWindow(IntWindow);
}

// A resize sends a run of new-size messages; one take-over serves them all. The
// first other message ends the run and only its class is kept.
void TakeNewSize() {
  do {
    TakeClass(IntPort);
  } while (IMClass == IDCMP_NEWSIZE);
  GetWindowSize();
  AskRedraw();
}

void AboutCommand() {
  WriteStuff();
  WBenchToFront();
  WindowToFront(InfoWindow);
  ActivateWindow(InfoWindow);
}

// A menu-down code is followed by what the menu sends meanwhile; that is dropped.
void SkipMenuDown() {
  uint16_t code = MenVal;
  uint32_t msgClass = IMClass;
  while (MenVal == MENUDOWN) CheckIntMsg();
  PostMessage(code == MENUNULL ? 0 : code, msgClass);
}

// The commands that run between two lines without any further reading.
void LineMenuCommand() {
  if (MenuOf(MenVal) == MenuCount) {
    CountChange();
    ClearCommand();
  } else if (MenuOf(MenVal) == MenuPower) {
    PowerChange();
  } else if (MenVal == CodeAbout) {
    AboutCommand();
    ClearCommand();
  }
}

// A close or new-size message read by the second look at the drawing window's
// port is acted on as the first look would, rather than lost.
void LateWindowEvent() {
  if (IMClass == IDCMP_CLOSEWINDOW) {
    DrawingForward(false);
    AskQuit();
  } else if (IMClass == IDCMP_NEWSIZE) {
    TakeNewSize();
  }
}

// What the lines of an image are computed with, as far as a command between
// two lines can change it.
struct LineSettings {
  int32_t count;
  int16_t power;
  double fraction;
  uint8_t palette;
};

LineSettings Settings() { return {MaxCnt, Power, PowerF, PalOpt}; }

// A command taken between two lines that changes how the next ones are computed
// splices the image: the user is told from which line (counted from 1).
void NoteSplice(const LineSettings &was) {
  const LineSettings now = Settings();
  char text[128];
  const int line = static_cast<int>(ytemp) + 2;
  if (now.count != was.count)
    std::snprintf(text, sizeof text, "Count %d from line %d down; above it, count %d",
                  static_cast<int>(now.count), line, static_cast<int>(was.count));
  else if (now.power != was.power || now.fraction != was.fraction)
    std::snprintf(text, sizeof text, "Power %g from line %d down; above it, power %g",
                  now.power + now.fraction, line, was.power + was.fraction);
  else if (now.palette != was.palette)
    std::snprintf(text, sizeof text, "Palette %d from line %d down; above it, palette %d",
                  now.palette, line, was.palette);
  else
    return;
  HostImageNote(text);
}

// The commands the between-line check runs once it has read a pick; true
// abandons the image.
bool LineDispatch() {
  if (NavigationMessage()) return MenVal == CodeRedraw;
  if (MenuOf(MenVal) == MenuCount) CountChange();
  if (MenVal == CodeQuit) return true;
  if (MenuOf(MenVal) == MenuChanges) {
    Zoom();
    if (MenVal == CodeRedraw) return true;
  }
  if (MenuOf(MenVal) == MenuProject) {
    OrviMen();
    if (IsPick(MenVal, CodeRedraw)) return true;
  }
  if (MenuOf(MenVal) == MenuPower) PowerChange();
  return false;
}

void IdleMenuCommand() {
  if (MenVal == MENUNULL) ClearCommand();
  if (!IsMenuPick(MenVal)) return;
  if (MenuOf(MenVal) == MenuProject) {
    OrviMen();
    if (MenVal == CodeAbout) ClearCommand();
  }
  if (MenuOf(MenVal) == MenuCount) CountChange();
  if (MenuOf(MenVal) == MenuChanges) Zoom();
  if (MenuOf(MenVal) == MenuPower) PowerChange();
}

}  // namespace

void FullCheck() {
  ClearMailbox();
  CheckMsg();
  if (IMClass == IDCMP_CLOSEWINDOW) DrawingForward(false);
  CheckIntMsg();
  if (IMClass == IDCMP_CLOSEWINDOW) {
    DrawingForward(false);
    AskQuit();
    return;
  }
  if (MenVal != 0) SkipMenuDown();
  if (IMClass == IDCMP_NEWSIZE) TakeNewSize();
  if (IsMenuPick(MenVal)) LineMenuCommand();
}

bool LineCheck() {
  if (InputCheck() == 0) return false;
  const LineSettings was = Settings();
  FullCheck();
  CheckMsg();
  if (IMClass == IDCMP_CLOSEWINDOW) DrawingForward(true);
  if (MenVal == 0 && IMClass == 0) {
    CheckIntMsg();
    LateWindowEvent();
  }
  const bool abandon = MenVal != 0 && LineDispatch();
  if (!abandon) NoteSplice(was);
  return abandon;
}

void Status() {
  ClearMailbox();
  while (MenVal == 0) {
    // A held button's next step comes at once, without the tick's pause.
    if (!HoldBusy()) Delay(1);
    CheckMsg();
    if (IMClass == IDCMP_CLOSEWINDOW) DrawingForward(true);
    CheckIntMsg();
    if (IMClass == IDCMP_CLOSEWINDOW) AskQuit();
    if (NavigationMessage()) continue;
    if ((MenVal & 0xFF7F) == SELECTDOWN) ClearCommand();
    IdleMenuCommand();
    if (IMClass == IDCMP_NEWSIZE) TakeNewSize();
    if (MenVal == 0 && IMClass == 0) HoldStep();
  }
}

void OrviMen() {
  switch (MenVal) {
    case CodeAbout:
      AboutCommand();
      break;
    case CodeSaveBmp:
      SaveBMP();
      ClearCommand();
      break;
    case CodeSaveIff:
      Save();
      ClearCommand();
      break;
    case CodeSavePrm:
      SaveP();
      ClearCommand();
      break;
    case CodeLoadPrm:
      LoadP();
      AskRedraw();
      break;
    default:  // Redraw and Quit are the caller's to act on.
      break;
  }
}
