#include "fractal/line.h"

#include <cstring>

#include "shared/iteration.h"

// Every field is eight bytes or a pair of four: the record has no padding, so
// its bytes are its fields' bits. A new field changes the size and stops the
// build here until it is counted.
static_assert(sizeof(LineConstants) == 13 * 8, "LineConstants must have no padding");

bool SameConstants(const LineConstants &a, const LineConstants &b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

void SetLineConstants(LineConstants &k) {
  k.maxCnt = MaxCnt;
  k.limit = Limit;
  k.two = Two;
  k.three = (Two + Two + Two) / Two;
  k.four = Two + Two;
}

void SetPolarConstants(LineConstants &k) {
  k.polar = 1;
  k.power = Power;
  k.powerF = PowerF;
  k.powerN = PowerN;
  k.pi = Pi;
  k.twoPi = TwoPi;
  k.piD2 = PiD2;
}

LineFigures FiguresOf(const LineJob &line) {
  LineFigures f;
  for (int32_t k = 0; k < line.k.width; ++k) {
    if (line.index[k] == NeverEscaped) f.never += line.k.maxCnt;
    else f.work += line.index[k];
  }
  f.work += f.never;
  f.width = line.k.width;
  return f;
}
