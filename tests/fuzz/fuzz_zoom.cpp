// Zoom boxes one after another, of every shape (right of the anchor, on it, left
// of it, far outside, at the screen's corner), between Restore, Magnify, Reduce,
// a new window size and the count, on a palette or a true-colour screen: deep
// chains of boxes run into the limits of the numbers, which the view must keep.
// See session.h for what every session must keep.
#include <cstddef>
#include <cstdint>

#include "session.h"

namespace {

std::string Between(fuzz::Bytes &in) {
  switch (in.Below(8)) {
    case 0: return fuzz::Line("key ramiga+r");  // Restore
    case 1: return fuzz::Line("key ramiga+u");  // Magnify
    case 2: return fuzz::Line("key ramiga+e");  // Reduce
    case 3: return fuzz::Line("resize " + fuzz::Point(100 + in.Below(121), 75 + in.Below(76)));
    case 4: return fuzz::Line("key ramiga+h");  // Halve the count: the images stay quick
    default: return "";
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz::EnterScratchFolder("zoom");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096) return 0;
  fuzz::Bytes in{data, size};
  const int depth = in.Below(2) ? 24 : 8;
  std::string script = fuzz::Start();
  while (in.More()) script += Between(in) + fuzz::ZoomBox(in, 560, 200);
  fuzz::RunSession(fuzz::SessionOptions(560, 200, depth), script);
  return 0;
}
