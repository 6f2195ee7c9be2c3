// The public screen the program runs on, and what its display mode tells: taken
// by the display setup when the information window opens, read by the colour
// tables, the kernels' pixel output and the image writers. Part of the floor.
//
// Names:
//   WBScreen   the default public screen
//   WDepth     the depth of its bitmap
//   ThisMode   its display mode identifier
//   BPP        bytes a pixel: 1 on palette screens, 2, 3 or 4 on true-colour ones
//   SDepth     the true-colour depth (15, 16, 24, 32); 0 on palette screens
#pragma once
#include <cstdint>

#include "intuition.h"

extern Screen *WBScreen;
extern int16_t WDepth;
extern uint32_t ThisMode;
extern int32_t BPP;
extern int16_t SDepth;

// The screen (or none) and the depth of its bitmap; a screen taken before, of
// another depth, leaves no true-colour depth behind until IdentifyMode.
void TakeScreen(Screen *screen);
// Its mode: ThisMode, and BPP 1 unless the mode is a true-colour one (InitVS).
void IdentifyMode();
// BPP and SDepth of a true-colour mode.
void InitVS();
