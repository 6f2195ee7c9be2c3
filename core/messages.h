// The message readers: the two windows' ports and the hardware probe that gates
// reading between image lines.
#pragma once
#include <cstdint>

#include "exec.h"

// Takes one message from the port and replies at once; returns its class (0 when
// the port was empty) and, where code is given, stores its code there.
uint32_t TakeMessage(MsgPort *port, uint16_t *code);
// The information window's port: IMClass only.
void CheckMsg();
// The drawing window's port: IMClass and MenVal.
void CheckIntMsg();
// 1 when a key, a button or the Right-Amiga key asks for attention, else 0.
uint16_t InputCheck();
