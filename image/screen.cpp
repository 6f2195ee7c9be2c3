#include "image/screen.h"

#include <algorithm>

#include "cybergraphics.h"
#include "intuition.h"

#include "core/startup.h"
#include "core/state.h"
#include "display/windows.h"
#include "palette/palette.h"

namespace {

// A true-colour row goes through the screen's own pixels this many at a time.
constexpr int kHeldChunk = 4096;

bool Taken = false;
int ShownPalette = 0;
BitMap *HeldRow = nullptr;
RastPort HeldRast;

// What a run of the program finds before its screen is known.
void ForgetScreen() {
  NumColors = 0;
  SDepth = 0;
  BPP = 0;
  WBScreen = nullptr;
}

bool Fail(const std::string &why, std::string &error) {
  error = why;
  LeaveScreen();
  return false;
}

bool Take(int depth, std::string &error) {
  ForgetScreen();
  StartState();
  LibsOpen();
  Taken = true;
  ShownPalette = 0;
  WBScreen = GfxBase && IntuitionBase ? LockPubScreen(nullptr) : nullptr;
  if (!WBScreen) return Fail("the machine has no screen to draw for", error);
  const int has = static_cast<int>(GetBitMapAttr(WBScreen->BitMap, BMA_DEPTH));
  if (has != depth)
    return Fail("the screen has depth " + std::to_string(has) + ", the view " +
                    std::to_string(depth),
                error);
  TakeScreenColours();
  if (NumColors == 0 || (NumColors > 256 && !ColorTable32))
    return Fail("there are no colours for a screen of depth " + std::to_string(depth), error);
  if (SDepth > 0 && SDepth < 24) {
    HeldRow = AllocBitMap(kHeldChunk, 1, static_cast<uint32_t>(depth), BMF_DISPLAYABLE,
                          WBScreen->BitMap);
    if (!HeldRow) return Fail("there is no memory for a row of the screen", error);
    InitRastPort(&HeldRast);
    HeldRast.Layer = nullptr;
    HeldRast.BitMap = HeldRow;
  }
  return true;
}

}  // namespace

bool UseScreen(int depth, int palette, std::string &error) {
  if (!Taken && !Take(depth, error)) return false;
  const int has = static_cast<int>(GetBitMapAttr(WBScreen->BitMap, BMA_DEPTH));
  if (has != depth) {
    error = "the screen has depth " + std::to_string(has) + ", the view " + std::to_string(depth);
    return false;
  }
  // Only the last Palette's option counts: the table is made afresh each time.
  if (palette != ShownPalette && NumColors > 256) {
    PalOpt = static_cast<uint8_t>((3 + palette) % 6);
    Palette32();
    ShownPalette = palette;
  }
  return true;
}

void HeldColours(uint32_t *words, int count) {
  if (!HeldRow) return;
  for (int at = 0; at < count; at += kHeldChunk) {
    const uint16_t n = static_cast<uint16_t>(std::min(kHeldChunk, count - at));
    WritePixelArray(words + at, 0, 0, static_cast<uint16_t>(4 * n), &HeldRast, 0, 0, n, 1,
                    RECTFMT_ARGB);
    ReadPixelArray(words + at, 0, 0, static_cast<uint16_t>(4 * n), &HeldRast, 0, 0, n, 1,
                   RECTFMT_ARGB);
  }
}

void LeaveScreen() {
  if (!Taken) return;
  if (HeldRow) FreeBitMap(HeldRow);
  HeldRow = nullptr;
  if (NewColorTable) FreeMem(NewColorTable, static_cast<uint32_t>(TableSize));
  NewColorTable = nullptr;
  ColorTable32 = nullptr;
  if (WBScreen) UnlockPubScreen(nullptr, WBScreen);
  ForgetScreen();
  LibsClose();
  if (DOSBase) CloseLibrary(DOSBase);
  DOSBase = nullptr;
  Taken = false;
}
