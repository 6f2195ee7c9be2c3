#include "image/screen.h"

#include <algorithm>

#include "core/startup.h"
#include "core/state.h"
#include "display/windows.h"
#include "host/cybergraphics.h"
#include "host/intuition.h"
#include "host/machine.h"
#include "palette/palette.h"

namespace {

// The smallest screen the program starts on; 480 lines give the display mode
// that screens of 400 lines and more have, which the IFF files name.
constexpr int kScreenWidth = 640, kScreenHeight = 480;
// A true-colour row goes through the screen's own pixels this many at a time.
constexpr int kHeldChunk = 4096;

int RunningDepth = 0;
int ShownPalette = 0;
BitMap *HeldRow = nullptr;
RastPort HeldRast;

void FreeTables() {
  if (HeldRow) FreeBitMap(HeldRow);
  HeldRow = nullptr;
  if (NewColorTable) FreeMem(NewColorTable, static_cast<uint32_t>(TableSize));
  NewColorTable = nullptr;
  ColorTable32 = nullptr;
}

// What a run of the program finds before its screen is known.
void ForgetScreen() {
  NumColors = 0;
  SDepth = 0;
  BPP = 0;
  WBScreen = nullptr;
}

bool Fail(const std::string &why, std::string &error) {
  error = why;
  std::string unreleased;
  StopScreen(unreleased);
  return false;
}

bool Start(int depth, std::string &error) {
  host::Options options;
  options.backend = host::Backend::Headless;
  options.clock = host::ClockMode::Fast;
  options.screenWidth = kScreenWidth;
  options.screenHeight = kScreenHeight;
  options.screenDepth = depth;
  // The caller, who has no window to close, handles the end signals itself.
  options.endSignals = false;
  if (!host::MachineStart(options, error)) return false;
  RunningDepth = depth;
  ShownPalette = 0;
  ForgetScreen();
  StartState();
  LibsOpen();
  WBScreen = GfxBase && IntuitionBase ? LockPubScreen(nullptr) : nullptr;
  if (!WBScreen) return Fail("the headless machine has no screen", error);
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
  if (depth != RunningDepth && (!StopScreen(error) || !Start(depth, error))) return false;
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

bool StopScreen(std::string &error) {
  if (RunningDepth == 0) return true;
  FreeTables();
  if (WBScreen) UnlockPubScreen(nullptr, WBScreen);
  ForgetScreen();
  LibsClose();
  if (DOSBase) CloseLibrary(DOSBase);
  DOSBase = nullptr;
  RunningDepth = 0;
  const long unreleased = host::MachineStop();
  if (unreleased == 0) return true;
  error = "the images left " + std::to_string(unreleased) + " blocks of memory unreleased";
  return false;
}
