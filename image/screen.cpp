/*
 * Takes the public screen on the first successful UseScreen and keeps it until LeaveScreen; later
 * calls only check the depth and change the palette. HeldColours sends colours through an
 * off-screen bitmap of the screen's own kind and reads back what survived. When taking the screen
 * fails, Fail calls LeaveScreen to undo the part already done.
 */
#include "image/screen.h"

#include <algorithm>

#include "cybergraphics.h"
#include "intuition.h"

#include "display/windows.h"
#include "palette/palette.h"
#include "shared/system.h"
#include "shared/screen.h"

namespace {

// A true-colour row goes through the screen's own pixels this many at a time.
constexpr int kHeldChunk = 4096;
// The palette option of the first image, which Changes > Palette steps on from.
constexpr int kFirstOption = 3;

bool Taken = false;
int ShownPalette = -1;
BitMap *HeldRow = nullptr;
RastPort HeldRast;

int ScreenDepth() { return static_cast<int>(GetBitMapAttr(WBScreen->BitMap, BMA_DEPTH)); }

bool Fail(const std::string &why, std::string &error) {
  error = why;
  LeaveScreen();
  return false;
}

bool Take(std::string &error) {
  LibsOpen();
  // Set before the checks, because Fail relies on LeaveScreen, which does nothing while Taken is
  // false.
  Taken = true;
  ShownPalette = -1;
  if (!GfxBase || !IntuitionBase || !TakePublicScreen())
    return Fail("the machine has no screen to draw for", error);
  if (NumColors == 0 || (NumColors > 256 && !ColorTable32))
    return Fail("there are no colours for a screen of depth " + std::to_string(ScreenDepth()),
                error);
  if (SDepth > 0 && SDepth < 24) {
    HeldRow = AllocBitMap(kHeldChunk, 1, static_cast<uint32_t>(ScreenDepth()), BMF_DISPLAYABLE,
                          WBScreen->BitMap);
    if (!HeldRow) return Fail("there is no memory for a row of the screen", error);
    InitRastPort(&HeldRast);
    // With no layer there is no clipping, and the coordinates are those of the bitmap itself.
    HeldRast.Layer = nullptr;
    HeldRast.BitMap = HeldRow;
  }
  return true;
}

}  // namespace

bool UseScreen(int depth, int palette, std::string &error) {
  if (!Taken && !Take(error)) return false;
  if (ScreenDepth() != depth) {
    error = "the screen has depth " + std::to_string(ScreenDepth()) + ", the view " +
            std::to_string(depth);
    return false;
  }
  // Only the last Palette's option counts: the table is made afresh each time.
  if (palette != ShownPalette) {
    // The options wrap round after 5: palette 0 gives option 3, palette 2 gives 5 and palette 3
    // gives 0.
    SetPaletteOption(static_cast<uint8_t>((kFirstOption + palette) % 6));
    ShownPalette = palette;
  }
  return true;
}

void HeldColours(uint32_t *words, int count) {
  if (!HeldRow) return;
  // A count of 5000 goes as 4096 pixels and then 904. The chunk size also keeps the 4 * n bytes of
  // a row within 16 bits.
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
  // Cleared so that HeldColours leaves its words alone from now on, and a second call can't free
  // the bitmap twice.
  HeldRow = nullptr;
  FreeColourTable();
  LeavePublicScreen();
  LibsClose();
  DosClose();
  Taken = false;
}
