// The whole program, headless with the fast clock, fed a random session: the
// first byte picks the screen's depth, each later one a command (a click, a
// menu item, a shortcut, a key, a resize, a move, a wait or a whole zoom box)
// and the bytes after it its values. See session.h for what every session must
// keep.
#include <cstddef>
#include <cstdint>

#include "session.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  fuzz::EnterScratchFolder("session");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096) return 0;
  const int depths[] = {8, 4, 5, 24, 16, 15, 32, 6};
  fuzz::Bytes in{data, size};
  const int depth = depths[in.Below(8)];
  std::string script = fuzz::Start();
  while (in.More()) script += in.Below(10) == 0 ? fuzz::ZoomBox(in, 560, 200) : fuzz::Command(in, 560, 200);
  fuzz::RunSession(fuzz::SessionOptions(560, 200, depth), script);
  return 0;
}
