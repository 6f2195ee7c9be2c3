// The polar kernel's pixel with the cycle test.
#pragma once
#include <cstdint>

#include "fractal/line.h"

// The colour index of c = re + im i as PolarIndexOf gives it, the pixel ending
// as never escaped once its orbit repeats; the bound tests run are added to
// steps.
uint16_t PolarIndexCycles(double re, double im, const LineConstants &k, int64_t &steps);
