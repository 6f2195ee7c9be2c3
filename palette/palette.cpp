// The colour tables: the pens of palette screens and the 65536 entries of
// true-colour screens.
#include "palette/palette.h"

#include <cstdio>
#include <vector>

#include "exec.h"
#include "graphics.h"
#include "intuition.h"

#include "shared/screen.h"

uint32_t NumColors;
uint32_t TopCol;
int32_t TableSize;
uint16_t *NewColorTable;
uint32_t *ColorTable32;
uint16_t *OldColorTable;
uint8_t PalOpt;
int32_t PalSize;
const uint32_t BFactor = 0x01000000;
uint16_t Color;

namespace {

constexpr uint32_t TableFlags = MEMF_FAST | MEMF_CLEAR | MEMF_REVERSE;
constexpr int32_t PenTableSize = 4000;
constexpr int32_t TrueTableSize = 0x40000;
constexpr uint32_t TrueColors = 65536;

void SetPen(uint32_t pen, uint32_t red, uint32_t green, uint32_t blue) {
  SetRGB32(&WBScreen->ViewPort, pen, red * BFactor, green * BFactor, blue * BFactor);
}

// Sets a bitmap depth's colour count; other depths leave NumColors as it was.
void CountColors(uint32_t depth) {
  if (depth >= 4 && depth <= 8) NumColors = 1u << depth;
  TopCol = NumColors - 1;
}

// Pen of running index k in ramp segment s, t steps into the segment.
void RampPen(uint32_t s, uint32_t t, uint32_t h, uint32_t l) {
  uint8_t pen = PaletteNumberFind(static_cast<uint8_t>(Color));
  uint32_t up = 128 + h * t;
  if (s >= 4 && pen >= TopCol) return;
  switch (s) {
    case 0: SetPen(pen, 0, 6 * t, up); break;
    case 1: SetPen(pen, up, 0, 6 * t); break;
    case 2: SetPen(pen, up, static_cast<uint32_t>(2.0 * up / 3.0), 0); break;
    case 3: SetPen(pen, up, up, 6 * t); break;
    case 4: SetPen(pen, 6 * (l - 1), up, 0); break;
    case 5: SetPen(pen, 0, up, up); break;
    case 6: SetPen(pen, up, 0, up); break;
    default: SetPen(pen, 155 + h * t, 96 + h * t, 155 + h * t); break;
  }
}

// Eight ramps of NumColors / 8 indices each, from index 4 on; the last one stops
// seven short of the end so that the top pens stay for the inside colour.
void SetRamps() {
  uint32_t h = 1024 / NumColors;
  uint32_t l = NumColors / 8;
  Color = 4;
  for (uint32_t s = 0; s < 8; ++s) {
    uint32_t end = s < 7 ? (s + 1) * l : NumColors - 7;
    for (; Color < end; ++Color) RampPen(s, Color - s * l, h, l);
  }
}

void SetPenPalette() {
  WBScreen->ViewPort.ColorMap->ColorTable = NewColorTable;
  SetPen(0, 170, 170, 170);
  SetPen(1, 0, 0, 0);
  SetPen(2, 255, 255, 255);
  SetPen(3, 100, 136, 184);
  SetRamps();
  SetPen(TopCol, 120, 0, 120);
}

// A triangle wave of 8-bit values that turns at its top and bottom.
struct Wave {
  int value, step, top, bottom;
};

// The wave's value before the step.
uint32_t Next(Wave &w) {
  uint32_t now = static_cast<uint32_t>(w.value);
  w.value += w.step;
  if (w.value >= w.top || w.value < w.bottom) w.step = -w.step;
  return now;
}

uint32_t Rgb(uint32_t red, uint32_t green, uint32_t blue) {
  return red << 16 | green << 8 | blue;
}

// The colour of points that never escape, by palette option.
uint32_t InsideColor() {
  switch (PalOpt) {
    case 1: case 5: return Rgb(120, 120, 0);
    case 2: case 4: return Rgb(0, 120, 120);
    default: return Rgb(120, 0, 120);
  }
}

}  // namespace

uint8_t PaletteNumberFind(uint8_t index) {
  uint8_t pen = static_cast<uint8_t>(index + 4);
  if (pen > 16) pen = static_cast<uint8_t>(pen + 3);
  return pen;
}

// A 16-colour screen has no table of its own: its colours are in the screen's
// colour map, as they are when the table could not be allocated.
uint16_t PenWord(int pen) {
  if (NewColorTable) return NewColorTable[pen];
  const ColorMap *cm = WBScreen->ViewPort.ColorMap;
  return pen < cm->Count ? cm->ColorTable[pen] : 0;
}

void SetPalette() {
  PalOpt = 3;
  uint32_t depth = WBScreen->BitMap->Depth;
  CountColors(depth);
  if (depth < 5) return;
  if (SDepth >= 15) NumColors = TrueColors;
  OldColorTable = WBScreen->ViewPort.ColorMap->ColorTable;
  // Deeper screens that are not true-colour modes have no colour scheme here
  // (and no ramp step to divide by).
  if (NumColors == 0) return;
  TableSize = NumColors > 256 ? TrueTableSize : PenTableSize;
  TopCol = NumColors - 1;
  void *table = AllocMem(static_cast<uint32_t>(TableSize), TableFlags);
  if (!table) {
    std::printf("Failed in allocation!\n");
    return;
  }
  NewColorTable = static_cast<uint16_t *>(table);
  ColorTable32 = static_cast<uint32_t *>(table);
  if (NumColors <= 256 && OldColorTable) {
    for (uint32_t pen = 0; pen < NumColors; ++pen) NewColorTable[pen] = OldColorTable[pen];
  }
  ScreenToFront(WBScreen);
  if (NumColors > 256) {
    Palette32();
    return;
  }
  SetPenPalette();
}

void SetPalSize() {
  if (NumColors <= 256) {
    PalSize = NumColors == 16 ? 16 : static_cast<int32_t>(TopCol) - 6;
  } else {
    PalSize = BPP <= 1 ? 256 : SDepth >= 16 ? 65536 : 32768;
  }
}

void NextPalette() {
  if (ColorTable32 == nullptr) return;
  SetPaletteOption(PalOpt >= 5 ? 0 : PalOpt + 1);
}

namespace {

// What the screen had while the indices are shown.
struct IndexMode {
  bool on = false;
  uint32_t *table = nullptr;
  int32_t bpp = 0;
} Indices;

uint32_t *IdentityTable() {
  static std::vector<uint32_t> identity = [] {
    std::vector<uint32_t> t(TrueColors);
    for (uint32_t i = 0; i < TrueColors; ++i) t[i] = i;
    return t;
  }();
  return identity.data();
}

}  // namespace

void ShowIndices(bool on) {
  if (on == Indices.on) return;
  if (on) {
    Indices = {true, ColorTable32, BPP};
    ColorTable32 = IdentityTable();
    BPP = 4;
    return;
  }
  ColorTable32 = Indices.table;
  BPP = Indices.bpp;
  Indices = {};
}

const uint32_t *ScreenTable() {
  const uint32_t *table = Indices.on ? Indices.table : ColorTable32;
  return NumColors > 256 ? table : nullptr;
}

void FreeColourTable() {
  if (NewColorTable) FreeMem(NewColorTable, static_cast<uint32_t>(TableSize));
  NewColorTable = nullptr;
  ColorTable32 = nullptr;
}

void SetPaletteOption(uint8_t option) {
  if (NumColors <= 256) return;
  PalOpt = option;
  Palette32();
}

void Palette32() {
  if (!ColorTable32) return;
  Wave slow{1, 1, 254, 1}, middle{2, 2, 253, 2}, fast{128, 4, 252, 4};
  for (uint32_t n = 0; n < TrueColors - 2; ++n) {
    uint32_t s = Next(slow), m = Next(middle), f = Next(fast);
    switch (PalOpt) {
      case 0: ColorTable32[n] = Rgb(s, m, f); break;
      case 1: ColorTable32[n] = Rgb(m, f, s); break;
      case 2: ColorTable32[n] = Rgb(f, s, m); break;
      case 4: ColorTable32[n] = Rgb(m, s, f); break;
      case 5: ColorTable32[n] = Rgb(s, f, m); break;
      default: ColorTable32[n] = Rgb(f, m, s); break;
    }
  }
  ColorTable32[TrueColors - 2] = Rgb(255, 255, 255);
  ColorTable32[TrueColors - 1] = InsideColor();
  WBScreen->ViewPort.ColorMap->ColorTable = NewColorTable;
}
