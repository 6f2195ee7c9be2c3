// The palette display before the first image, and the colour restore at shutdown.
#pragma once
#include <cstdint>

uint16_t ShowPicPalette();
uint16_t ShowPalette();
void MyFill(uint16_t index, uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1);
void TruePixel(uint16_t x, uint16_t y, uint16_t index);
void RestoreOrigColors();
void MySetRGB(uint16_t pen, uint16_t word);
