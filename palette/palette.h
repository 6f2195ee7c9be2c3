// Colour counts, colour tables and palette options, all written here (the
// tables' memory is given back at shutdown by whoever ends the run).
//
// Names:
//   NumColors      the colours the images use: the screen's pens, or 65536 on
//                  true-colour screens; 0 where there is no colour scheme
//   TopCol         the highest pen, NumColors - 1
//   TableSize      the bytes of the colour-table allocation
//   NewColorTable  that allocation as 12-bit pen words 0x0RGB
//   ColorTable32   the same allocation as 65536 entries 0x00RRGGBB
//   OldColorTable  the screen's own table as found at start
//   PalOpt         which of the six colour orders the true-colour table has
//   PalSize        the number of colours the start notice speaks of
//   BFactor        8 bits of a gun to the 32 of SetRGB32
//   Color          scratch of the pen ramps
#pragma once
#include <cstdint>

extern uint32_t NumColors;
extern uint32_t TopCol;
extern int32_t TableSize;
extern uint16_t *NewColorTable;
extern uint32_t *ColorTable32;
extern uint16_t *OldColorTable;
extern uint8_t PalOpt;
extern int32_t PalSize;
extern const uint32_t BFactor;
extern uint16_t Color;

// The colour tables for the screen: the screen's own pens kept, the pens or the
// true-colour table filled, PalOpt back at its start (3).
void SetPalette();
// PalSize for the screen: its pens less the screen's own, or on a true-colour
// screen the colours its depth holds (256 where a pixel is a byte).
void SetPalSize();
void Palette32();
// The Palette command: the next of the six colour orders of the true-colour
// table. Only a true-colour table has the 65536 entries Palette32 fills; the
// item is disabled on palette screens, and without such a table the command does
// nothing rather than write past the smaller one.
void NextPalette();
// The true-colour table of palette option option (0 to 5), as Changes > Palette
// makes it; nothing on palette screens.
void SetPaletteOption(uint8_t option);
// While on, the kernels' true-colour output is each pixel's colour index (BPP as
// on true colour, the table the identity), for a caller that colours the pixels
// itself (smooth colouring); ScreenTable is the screen's own table meanwhile
// (null on palette screens). Off gives the screen its table back.
void ShowIndices(bool on);
const uint32_t *ScreenTable();
// Gives back the colour table SetPalette allocated, if any.
void FreeColourTable();
uint8_t PaletteNumberFind(uint8_t index);
// The 12-bit colour word of a pen (0 to 255) of a palette screen, as the image
// files store it: 0 for pens the screen does not have.
uint16_t PenWord(int pen);
