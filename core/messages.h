// The message readers: the two windows' ports and the hardware probe that gates
// reading between image lines.
#pragma once
#include <cstdint>

#include "exec.h"

// The qualifier (the keys held) of the last message CheckIntMsg took.
extern uint16_t IMQual;

// Takes one message from the port and replies at once; returns its class (0 when
// the port was empty) and, where code and qualifier are given, stores them there.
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
void KeepMessage(uint16_t code, uint32_t msgClass, uint16_t qualifier);
// 1 when a key, a button, the Right-Amiga key or a kept message asks for
// attention, else 0.
uint16_t InputCheck();
