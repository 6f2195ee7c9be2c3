// The program's state as it starts, in one call: start-up makes it once the
// drawing area is known, and every test fixture, benchmark and timing page that
// needs the program's own start state begins from it rather than retyping it.
#pragma once
#include <cstdint>

// The power 2 with no fraction and no fraction step, the count 32, and the start
// view: the origin at the middle pixel (xc, yc) of a drawing area `width` wide,
// at the start magnification (128 pixels a unit, 64 on screens narrower than
// 600), saved for Restore; the centre pixel is that middle.
void StartState(int32_t screenWidth, int32_t width, int32_t xc, int32_t yc);
