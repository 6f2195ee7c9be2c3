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
