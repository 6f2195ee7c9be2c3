// The image buffer: room for the whole screen, allocated at start-up for the
// kind of screen found. The kernels write an image's pixels into it, the render
// driver takes rows and whole images from it to the drawing window, and the
// colour display before the first image is drawn in it too.
//
// Names:
//   WindowBuf   the buffer: a pen a pixel on palette screens (one row at a
//               time), 0x00RRGGBB a pixel on true-colour ones (the whole image)
#pragma once
#include <cstdint>

extern uint8_t *WindowBuf;

// The buffer for a screen of that many pixels; false (with the message) when
// there is no memory for it.
bool AllocImageBuffer(uint32_t pixels, bool trueColour);
void FreeImageBuffer();
