// The render driver: one complete image, line by line, and its progress line.
#pragma once
#include <cstdint>

void FullSurface();
void DisCnt();
// The check the driver runs after every line; true abandons the image. The input
// code's LineCheck by default; tests may put their own in its place.
extern bool (*BetweenLineCheck)();

// A kernel computes one image line; its argument is the line's imaginary part.
using LineKernel = void (*)(double y);
// The kernel for the current Power and PowerF. Where no integer kernel applies
// (a fractional part, a power above 7, or a power below 2) the polar one does,
// so no image is ever drawn from what an earlier line left in the buffer.
LineKernel ChooseKernel();
