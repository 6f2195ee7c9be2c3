// The main loop's mailbox and the readers that fill it: the two windows' ports
// and the hardware probe that gates reading between image lines. The readers
// here write the mailbox; every command answers through the calls below, so
// that a search for one of them finds who asks for what.
//
// Names:
//   MenVal    the pending command: a menu number (display/menus.h), a mouse
//             button's code, a key's, or 0 for none. CodeRedraw abandons an
//             image in progress and starts a new one; CodeQuit ends the loop
//   IMClass   the class of the message it came in (IDCMP_...), 0 for none
//   IMQual    the qualifier (the keys held) of the drawing window's last message
//   IMMouseX, IMMouseY  where the pointer was in the window when it was sent
//   IntClass  its class, which the information window's reader (IMClass) leaves
#pragma once
#include <cstdint>

#include "exec.h"

extern uint16_t MenVal;
extern uint32_t IMClass;
extern uint16_t IMQual;
extern int16_t IMMouseX, IMMouseY;
extern uint32_t IntClass;

// The answers of the commands.
void ClearCommand();  // none waits any more: an image in progress goes on
void AskRedraw();     // a new image, from its first line
void AskQuit();       // the end of the main loop
// A command that waits, with the class of the message that brought it.
void PostCommand(uint16_t code);
void PostMessage(uint16_t code, uint32_t msgClass);
void ClearClass();
void ClearMailbox();  // no command and no class

// Takes one message from the port and replies at once; returns its class (0 when
// the port was empty) and, where code and qualifier are given, stores them there
// (with the qualifier, the pointer's place in IMMouseX and IMMouseY).
uint32_t TakeMessage(MsgPort *port, uint16_t *code, uint16_t *qualifier = nullptr);
// The class alone of the port's next message (IMClass).
void TakeClass(MsgPort *port);
// The information window's port: IMClass only.
void CheckMsg();
// The drawing window's port: IMClass, IntClass, MenVal, IMQual and the pointer;
// a kept message comes first.
void CheckIntMsg();
// The drawing window's next message, past the kept ones (the zoom box reads so).
void TakeDrawingMessage();
// Messages the zoom box took from the drawing window's port while it ran that
// carry the user's commands; CheckIntMsg gives them back in their order once
// the box is over. Past KeepSize waiting, a further one is dropped.
constexpr int KeepSize = 16;
void KeepMessage(uint16_t code, uint32_t msgClass, uint16_t qualifier, int16_t x, int16_t y);
// 1 when a key, a button, the Right-Amiga key or a kept message asks for
// attention, else 0.
uint16_t InputCheck();
