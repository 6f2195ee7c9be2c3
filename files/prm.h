// Save Parm and Load Parm: the 48-byte parameter file "Mand.prm".
#pragma once
#include <cstdint>

constexpr int32_t PrmSize = 48;
extern uint8_t *PrmBuf;  // the file's bytes during one command

void SaveP();
void LoadP();
