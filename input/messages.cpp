/*
 * Moves window messages into the mailbox variables that the main loop reads. CheckIntMsg empties
 * the queue filled by KeepMessage before it turns to the drawing window's port, so older commands
 * come first. InputCheck only says whether reading is worthwhile and leaves the mailbox as it is.
 */
#include "input/messages.h"

#include "intuition.h"
#include "probe.h"

#include "display/menus.h"
#include "display/windows.h"
#include "shared/system.h"

namespace {

constexpr uint8_t RightAmigaDown = KeyboardByte(0x67);

struct KeptMessage {
  uint16_t code;
  uint32_t msgClass;
  uint16_t qualifier;
  int16_t x, y;
};
KeptMessage Kept[KeepSize];
int KeptCount;

bool TakeKept() {
  if (KeptCount == 0) return false;
  MenVal = Kept[0].code;
  IMClass = Kept[0].msgClass;
  IMQual = Kept[0].qualifier;
  IMMouseX = Kept[0].x;
  IMMouseY = Kept[0].y;
  IntClass = IMClass;
  KeptCount--;
  // The rest move up one place, so Kept[0] is always the oldest.
  for (int i = 0; i < KeptCount; i++) Kept[i] = Kept[i + 1];
  return true;
}

}  // namespace

uint16_t MenVal;
uint32_t IMClass;
uint16_t IMQual;
int16_t IMMouseX, IMMouseY;
uint32_t IntClass;

void ClearCommand() { MenVal = 0; }
void AskRedraw() { MenVal = CodeRedraw; }
void AskQuit() { MenVal = CodeQuit; }
void PostCommand(uint16_t code) { MenVal = code; }

void PostMessage(uint16_t code, uint32_t msgClass) {
  MenVal = code;
  IMClass = msgClass;
}

void ClearClass() { IMClass = 0; }

void ClearMailbox() {
  MenVal = 0;
  IMClass = 0;
}

// The reply is sent at once: only the class and the code are kept.
uint32_t TakeMessage(MsgPort *port, uint16_t *code, uint16_t *qualifier) {
  Message *message = GetMsg(port);
  if (!message) return 0;
  auto *intui = reinterpret_cast<IntuiMessage *>(message);
  uint32_t msgClass = intui->Class;
  if (code) *code = intui->Code;
  if (qualifier) {
    *qualifier = intui->Qualifier;
    IMMouseX = intui->MouseX;
    IMMouseY = intui->MouseY;
  }
  // Once replied to, the message belongs to its sender again, so every field is copied out before
  // this.
  ReplyMsg(message);
  return msgClass;
}

void TakeClass(MsgPort *port) { IMClass = TakeMessage(port, nullptr); }

void CheckMsg() { TakeClass(MyPort); }

void TakeDrawingMessage() {
  // TakeMessage stores nothing when the port is empty, so without these two lines the last command
  // and qualifier would seem to arrive again. The pointer's place does keep its old value.
  MenVal = 0;
  IMQual = 0;
  IMClass = TakeMessage(IntPort, &MenVal, &IMQual);
  IntClass = IMClass;
}

void CheckIntMsg() {
  if (TakeKept()) return;
  TakeDrawingMessage();
}

void KeepMessage(uint16_t code, uint32_t msgClass, uint16_t qualifier, int16_t x, int16_t y) {
  if (KeptCount < KeepSize) Kept[KeptCount++] = {code, msgClass, qualifier, x, y};
}

uint16_t InputCheck() {
  WriteReg8(DDRAV, 3);
  uint8_t key = ReadReg8(SDRV);
  // Cleared so that the next call doesn't count the same key again.
  if (key != 0) WriteReg8(SDRV, 0);
  if (key == RightAmigaDown) return 1;
  if ((ReadReg8(PDRAAV) & 0x40) == 0) return 1;
  const uint16_t pot = ReadReg16(POTGOR);
  if ((pot & 0x400) == 0 || (pot & 0x100) == 0) return 1;  // the right or middle button
  // Kept messages have already left the port, so the hardware shows no sign of them.
  return KeptCount > 0 ? 1 : 0;
}
