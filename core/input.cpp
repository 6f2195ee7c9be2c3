// Input and command dispatch: the two message readers, the hardware probe that
// gates reading between image lines, the between-line check, the idle loop, the
// Project menu and the zoom box's wait for the pointer.
#include "core/input.h"

#include "core/params.h"
#include "core/state.h"
#include "display/info.h"
#include "display/windows.h"
#include "files/bmp.h"
#include "files/iff.h"
#include "files/prm.h"
#include "host/dos.h"
#include "host/intuition.h"
#include "host/probe.h"
#include "navigation/changes.h"
#include "navigation/zoombox.h"

namespace {

constexpr uint16_t CodeAbout = 0xF800;
constexpr uint16_t CodeRedraw = 0xF820;
constexpr uint16_t CodeSaveBmp = 0xF840;
constexpr uint16_t CodeSaveIff = 0xF860;
constexpr uint16_t CodeSavePrm = 0xF880;
constexpr uint16_t CodeLoadPrm = 0xF8A0;
constexpr uint16_t CodeQuit = 0xF8C0;

constexpr uint8_t RightAmigaDown = KeyboardByte(0x67);

bool IsMenuNumber(uint16_t code) { return (code & 0xF800) != 0; }
uint16_t MenuOf(uint16_t code) { return code & 0xF; }

// The reply is sent at once: only the class and the code are kept.
uint32_t TakeMessage(MsgPort *port, uint16_t *code) {
  Message *message = GetMsg(port);
  if (!message) return 0;
  auto *intui = reinterpret_cast<IntuiMessage *>(message);
  uint32_t msgClass = intui->Class;
  if (code) *code = intui->Code;
  ReplyMsg(message);
  return msgClass;
}

void DrawingForward(bool activate) {
  ScreenToFront(IntWindow->WScreen);
  WindowToFront(IntWindow);
  if (activate) ActivateWindow(IntWindow);
}

// A resize sends a run of new-size messages; one take-over serves them all. The
// first other message ends the run and only its class is kept.
void TakeNewSize() {
  do {
    IMClass = TakeMessage(IntPort, nullptr);
  } while (IMClass == IDCMP_NEWSIZE);
  GetWindowSize();
  MenVal = CodeRedraw;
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
  MenVal = code == MENUNULL ? 0 : code;
  IMClass = msgClass;
}

// The commands that run between two lines without any further reading.
void LineMenuCommand() {
  if (MenuOf(MenVal) == 1) {
    CountChange();
    MenVal = 0;
  } else if (MenuOf(MenVal) == 3) {
    PowerChange();
  } else if (MenVal == CodeAbout) {
    AboutCommand();
    MenVal = 0;
  }
}

// A close or new-size message read by the second look at the drawing window's
// port is acted on as the first look would, rather than lost.
void LateWindowEvent() {
  if (IMClass == IDCMP_CLOSEWINDOW) {
    DrawingForward(false);
    MenVal = CodeQuit;
  } else if (IMClass == IDCMP_NEWSIZE) {
    TakeNewSize();
  }
}

// Step 5 of the between-line check: true abandons the image.
bool LineDispatch() {
  if (MenuOf(MenVal) == 1) CountChange();
  if (MenVal == CodeQuit) return true;
  if (MenuOf(MenVal) == 2) {
    Zoom();
    if (MenVal == CodeRedraw) return true;
  }
  if (MenuOf(MenVal) == 0) {
    OrviMen();
    if ((MenVal & 0xFF) == 0x20) return true;
  }
  if (MenuOf(MenVal) == 3) PowerChange();
  return false;
}

void IdleMenuCommand() {
  if (MenVal == MENUNULL) MenVal = 0;
  if (!IsMenuNumber(MenVal)) return;
  if (MenuOf(MenVal) == 0) {
    OrviMen();
    if (MenVal == CodeAbout) MenVal = 0;
  }
  if (MenuOf(MenVal) == 1) CountChange();
  if (MenuOf(MenVal) == 2) Zoom();
  if (MenuOf(MenVal) == 3) PowerChange();
}

}  // namespace

void CheckMsg() { IMClass = TakeMessage(MyPort, nullptr); }

void CheckIntMsg() {
  MenVal = 0;
  IMClass = TakeMessage(IntPort, &MenVal);
}

uint16_t InputCheck() {
  WriteReg8(DDRAV, 3);
  uint8_t key = ReadReg8(SDRV);
  if (key != 0) WriteReg8(SDRV, 0);
  if (key == RightAmigaDown) return 1;
  if ((ReadReg8(PDRAAV) & 0x40) == 0) return 1;
  if ((ReadReg16(POTGOR) & 0x400) == 0) return 1;
  return 0;
}

void FullCheck() {
  MenVal = 0;
  IMClass = 0;
  CheckMsg();
  if (IMClass == IDCMP_CLOSEWINDOW) DrawingForward(false);
  CheckIntMsg();
  if (IMClass == IDCMP_CLOSEWINDOW) {
    DrawingForward(false);
    MenVal = CodeQuit;
    return;
  }
  if (MenVal != 0) SkipMenuDown();
  if (IMClass == IDCMP_NEWSIZE) TakeNewSize();
  if (IsMenuNumber(MenVal)) LineMenuCommand();
}

bool LineCheck() {
  if (InputCheck() == 0) return false;
  FullCheck();
  CheckMsg();
  if (IMClass == IDCMP_CLOSEWINDOW) DrawingForward(true);
  if (MenVal == 0 && IMClass == 0) {
    CheckIntMsg();
    LateWindowEvent();
  }
  return MenVal != 0 && LineDispatch();
}

void Status() {
  IMClass = 0;
  MenVal = 0;
  while (MenVal == 0) {
    Delay(1);
    CheckMsg();
    if (IMClass == IDCMP_CLOSEWINDOW) DrawingForward(true);
    CheckIntMsg();
    if (IMClass == IDCMP_CLOSEWINDOW) MenVal = CodeQuit;
    if ((MenVal & 0xFF7F) == SELECTDOWN) MenVal = 0;
    IdleMenuCommand();
    if (IMClass == IDCMP_NEWSIZE) TakeNewSize();
  }
}

void OrviMen() {
  switch (MenVal) {
    case CodeAbout:
      AboutCommand();
      break;
    case CodeSaveBmp:
      SaveBMP();
      MenVal = 0;
      break;
    case CodeSaveIff:
      Save();
      MenVal = 0;
      break;
    case CodeSavePrm:
      SaveP();
      MenVal = 0;
      break;
    case CodeLoadPrm:
      LoadP();
      MenVal = CodeRedraw;
      break;
    default:  // Redraw and Quit are the caller's to act on.
      break;
  }
}

// The pointer cannot pass the screen's right edge: held there, it is as far
// as the box can open (perhaps no width at all).
void WaitChg() {
  const int16_t edge = static_cast<int16_t>(IntWindow->WScreen->Width - 1 - IntWindow->LeftEdge);
  while (Box::x2 - Box::x1 < 5 && Box::x2 < edge) {
    Box::x2 = IntWindow->MouseX;
    Delay(1);
  }
}
