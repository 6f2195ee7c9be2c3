// The rubber-band zoom box.
#pragma once
#include <cstdint>

// The box's corners and size, in window coordinates. They live in a namespace of
// their own because the C library already has a function named y1.
namespace Box {
extern int16_t x1, y1, x2, y2;
extern int16_t DeltaX, DeltaY;
extern int16_t PolyTab[10];
extern int PolyPnt;
}  // namespace Box

void DoZoom();
// Waits until the pointer is at least five pixels right of the anchor, so that the
// box has a width before it is first drawn, or until Escape goes down.
void WaitChg();
// The box's effect on the view (DoZoom's last step): the anchor pixel becomes the
// top-left pixel and DeltaX old pixels fill the width; MenVal CodeRedraw. A box without
// width, or one that would scale past the range of doubles, leaves the view as it
// was and MenVal 0.
void ApplyBox();
void PolyUpDate();
void PolyClear();
void DrawPoly();
void LineToggle(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
void TrueToggle(uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2);
