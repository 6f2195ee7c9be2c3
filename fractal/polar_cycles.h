// The polar kernel's pixel with the cycle test.
#pragma once
#include <cstdint>

// The colour index of c = re + im i as PolarIndex gives it, the pixel ending
// as never escaped once its orbit repeats; the bound tests run are added to
// steps.
uint16_t PolarIndexCycles(double re, double im, int64_t &steps);
