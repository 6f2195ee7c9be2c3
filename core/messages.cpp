/*
 * Polls one message per call into shared state; each read overwrites IMClass, so callers must act
 * on it before the next.
 */
#include "core/messages.h"

#include "intuition.h"
#include "probe.h"

#include "core/state.h"
#include "display/windows.h"

namespace {

constexpr uint8_t RightAmigaDown = KeyboardByte(0x67);

}  // namespace

// The reply is sent at once: only the class and the code are kept.
uint32_t TakeMessage(MsgPort *port, uint16_t *code) {
  Message *message = GetMsg(port);
  if (!message) return 0;
  auto *intui = reinterpret_cast<IntuiMessage *>(message);
  uint32_t msgClass = intui->Class;
  if (code) *code = intui->Code;
  // The sender may reuse the message once replied to, so its fields are copied first.
  ReplyMsg(message);
  return msgClass;
}

void CheckMsg() { IMClass = TakeMessage(MyPort, nullptr); }

void CheckIntMsg() {
  // An empty port leaves the code unwritten; zeroing stops an old pick from repeating.
  MenVal = 0;
  IMClass = TakeMessage(IntPort, &MenVal);
}

uint16_t InputCheck() {
  WriteReg8(DDRAV, 3);
  uint8_t key = ReadReg8(SDRV);
  if (key != 0) WriteReg8(SDRV, 0);
  if (key == RightAmigaDown) return 1;
  // Button bits read 0 while pressed: left here, right below.
  if ((ReadReg8(PDRAAV) & 0x40) == 0) return 1;
  if ((ReadReg16(POTGOR) & 0x400) == 0) return 1;
  return 0;
}
