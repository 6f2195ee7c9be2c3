// The message readers: the two windows' ports and the hardware probe that gates
// reading between image lines.
#pragma once
#include <cstdint>

#include "exec.h"

// The qualifier (the keys held), the pointer's place in the window when it was
// sent, and the class of the last message CheckIntMsg took; the information
// window's reader, which sets IMClass, leaves them.
extern uint16_t IMQual;
extern int16_t IMMouseX, IMMouseY;
extern uint32_t IntClass;

// Takes one message from the port and replies at once; returns its class (0 when
// the port was empty) and, where code and qualifier are given, stores them there
// (with the qualifier, the pointer's place in IMMouseX and IMMouseY).
uint32_t TakeMessage(MsgPort *port, uint16_t *code, uint16_t *qualifier = nullptr);
// The information window's port: IMClass only.
void CheckMsg();
// The drawing window's port: IMClass, MenVal and IMQual; a kept message comes
// first.
void CheckIntMsg();
// Messages the zoom box took from the drawing window's port while it ran that
// carry the user's commands; CheckIntMsg gives them back in their order once
// the box is over. Past KeepSize waiting, a further one is dropped.
constexpr int KeepSize = 16;
void KeepMessage(uint16_t code, uint32_t msgClass, uint16_t qualifier, int16_t x, int16_t y);
// 1 when a key, a button, the Right-Amiga key or a kept message asks for
// attention, else 0.
uint16_t InputCheck();
