// Smooth colouring, for posters without bands: each escaped pixel between the
// colour of its count and of the next, by how far past the bound its orbit went
// (the continuous escape count), the two colours mixed in linear light. The set
// keeps its colour, and so does a pixel whose power is 1 (no count between).
#pragma once
#include <cstdint>

// For an image of the current view and power, width columns wide: the count's
// colours of the screen, and the columns' real parts as the kernels take them.
void BeginSmooth(int32_t width);
// The row at imaginary part im: the colour indices in words (as the kernels
// give them while ShowIndices is on) become 0x00RRGGBB colours, in place. The
// orbits are run again, on every processor, to know how far each one went.
void SmoothRow(uint32_t *words, double im);
// The threads that shared the rows stop.
void EndSmooth();
