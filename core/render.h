// The render driver: one complete image, line by line, and its progress line.
#pragma once

void FullSurface();
void DisCnt();
// The check the driver runs after every line; true abandons the image. The input
// code's LineCheck by default; tests may put their own in its place.
extern bool (*BetweenLineCheck)();
