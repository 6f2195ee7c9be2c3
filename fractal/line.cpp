#include "fractal/line.h"

#include <cstring>

// Every field is eight bytes or a pair of four: the record has no padding, so
// its bytes are its fields' bits. A new field changes the size and stops the
// build here until it is counted.
static_assert(sizeof(LineConstants) == 10 * 8, "LineConstants must have no padding");

bool SameConstants(const LineConstants &a, const LineConstants &b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
