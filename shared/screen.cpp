/*
 * Records the screen and reads its pixel format; IdentifyMode dereferences WBScreen, so TakeScreen
 * must have stored a real one first.
 */
#include "shared/screen.h"

#include "cybergraphics.h"

#include "shared/system.h"

Screen *WBScreen;
int16_t WDepth;
uint32_t ThisMode;
int32_t BPP;
int16_t SDepth;

void TakeScreen(Screen *screen) {
  WBScreen = screen;
  SDepth = 0;
  // Without a screen WDepth keeps its former value.
  if (screen) WDepth = screen->BitMap->Depth;
}

void IdentifyMode() {
  ThisMode = WBScreen->ViewPort.ColorMap->VPModeID;
  BPP = 1;
  if (CyberGfxBase && IsCyberModeID(ThisMode)) InitVS();
}

void InitVS() {
  BPP = static_cast<int32_t>(GetCyberIDAttr(CYBRIDATTR_BPPIX, ThisMode));
  SDepth = static_cast<int16_t>(GetCyberIDAttr(CYBRIDATTR_DEPTH, ThisMode));
}
