// Save Image (bmp).
#pragma once
#include <cstdint>

void SaveBMP();
void StorePalette(uint8_t *dest);
uint32_t LongSwap(uint32_t value);
