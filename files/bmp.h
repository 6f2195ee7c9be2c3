// Save Image (bmp).
#pragma once
#include <cstdint>

// Working storage of one BMP save.
extern uint8_t *BmpHead;  // the file and information headers and the palette
extern uint32_t BmpHeadSize;
extern uint8_t *BmpRow;   // one file row, with room for the row operations
extern uint32_t BmpRowSize;

void SaveBMP();
void StorePalette(uint8_t *dest);
uint32_t LongSwap(uint32_t value);

// The file format, for the explorer's saves and the images made for callers: the
// headers of an 8-bit file (with the 256 pens' palette of the screen, PenWord)
// or a 24-bit one, and the bytes of a row, padded to a multiple of 4. The rows
// follow the header bottom row first; a 24-bit row holds blue, green, red.
constexpr uint32_t BmpPaletteHead = 1078, BmpPlainHead = 54;
uint32_t BmpRowLength(uint32_t bits, uint32_t width);
void BuildBmpHeader(uint8_t *head, uint32_t bits, uint32_t width, uint32_t height);
