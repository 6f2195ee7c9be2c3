// Save Parm and Load Parm: the 48-byte parameter file "Mand.prm".
#pragma once
#include <cstdint>

constexpr int32_t PrmSize = 48;
extern uint8_t *PrmBuf;  // the file's bytes during one command

void SaveP();
void LoadP();

// The file's view, as Save Parm writes it and Load Parm takes it, for the
// explorer and for the renders alike: the five doubles, the count and the power.
struct PrmView {
  double xCenter = 0, yCenter = 0, hWidth = 0, hHeight = 0, factor = 0;
  int32_t count = 0;
  int16_t power = 0;
};
void EncodePrm(const PrmView &view, uint8_t bytes[PrmSize]);
// False when the bytes hold no view the program can draw (Load Parm's "holds no
// usable view"); else the view with its count and power held to the bounds the
// commands keep, as Load Parm takes them. fileCount and filePower, when given,
// get what the file held.
bool DecodePrm(const uint8_t bytes[PrmSize], PrmView &view, int32_t *fileCount = nullptr,
               int16_t *filePower = nullptr);
