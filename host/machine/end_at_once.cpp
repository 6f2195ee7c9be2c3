// The ending a user gets who asks twice: no wait for the image, no half-written
// file left behind, a line saying why.
#include <cstdio>

#include "internal.h"

namespace host {

void EndAskedTwice() {
  DropUnfinishedFiles();
  CaptureConsole(false);
  std::fflush(stdout);
  std::fprintf(stderr, "orvi: asked twice to close: ending at once\n");
  EndAtOnce(1);
}

}  // namespace host
