// The render driver: one complete image, line by line, and its progress line;
// and the one driver of the kernels, which the window's images and the images
// the program makes for callers (image/image.h) both run.
#pragma once
#include <cstdint>

void FullSurface();
void DisCnt();

// Once an image has begun (BeginImage, shared/iteration.h): computes row ytemp of the image, RightEdge columns at LineY(ytemp), by the
// kernel of the current power: pens through PlotIt at PixelBuf on palette
// screens, colours at LPixelBuf on true-colour ones.
void ComputeLine();
// The check the driver runs after every line; true abandons the image. The input
// code's LineCheck by default; tests may put their own in its place.
extern bool (*BetweenLineCheck)();

// A kernel computes one image line; its argument is the line's imaginary part.
using LineKernel = void (*)(double y);
// The kernel for the current Power and PowerF. Where no integer kernel applies
// (a fractional part, a power above 7, or a power below 2) the polar one does,
// so no image is ever drawn from what an earlier line left in the buffer.
LineKernel ChooseKernel();
