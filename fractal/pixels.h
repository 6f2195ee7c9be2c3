// Pixel colouring and the image and line buffers.
#pragma once
#include <cstdint>

extern uint8_t *WindowBuf;   // the image buffer: room for the whole screen
extern uint8_t *PixelBuf;    // where PlotIt puts the next pen
extern uint32_t *LPixelBuf;  // where the kernels put the next true-colour pixel

void PlotIt(uint16_t index);
void GreyPixels(uint32_t *buffer, uint32_t width, uint32_t height);
