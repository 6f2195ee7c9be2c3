// Save Parm and Load Parm: the 48-byte parameter file "Mand.prm".
#pragma once
#include <cstdint>

constexpr int32_t PrmSize = 48;
// The bounds of Power that the power commands keep; a loaded file is held to them.
constexpr int16_t PowerLow = 1, PowerHigh = 99;
extern uint8_t *PrmBuf;  // the file's bytes during one command

void SaveP();
void LoadP();
