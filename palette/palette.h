// Colour counts, colour tables and palette options.
#pragma once
#include <cstdint>

extern uint32_t NumColors;
extern uint32_t TopCol;
extern int32_t TableSize;
extern uint16_t *NewColorTable;  // the colour-table allocation, as 12-bit pen words
extern uint32_t *ColorTable32;   // the same allocation, as 65536 true-colour entries
extern uint16_t *OldColorTable;  // the screen's own table as found at start
extern uint8_t PalOpt;
extern int32_t PalSize;
extern int32_t BPP;
extern const uint32_t BFactor;
extern uint16_t Color;

void SetPalette();
void Palette32();
// The true-colour table of palette option option (0 to 5), as Changes > Palette
// makes it; nothing on palette screens.
void SetPaletteOption(uint8_t option);
// Gives back the colour table SetPalette allocated, if any.
void FreeColourTable();
uint8_t PaletteNumberFind(uint8_t index);
// The 12-bit colour word of a pen (0 to 255) of a palette screen, as the image
// files store it: 0 for pens the screen does not have.
uint16_t PenWord(int pen);
