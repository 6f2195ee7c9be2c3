/*
 * Allocates and frees the one image buffer and remembers its byte count, because FreeMem must be
 * given the size AllocMem got; a null WindowBuf makes a second free do nothing.
 */
#include "display/image.h"

#include <cstdio>

#include "exec.h"

uint8_t *WindowBuf;

namespace {

constexpr uint32_t ImageMemory = MEMF_FAST | MEMF_CLEAR | MEMF_REVERSE;
uint32_t ImageBufSize;

}  // namespace

bool AllocImageBuffer(uint32_t pixels, bool trueColour) {
  ImageBufSize = trueColour ? pixels * 4 : pixels;
  WindowBuf = static_cast<uint8_t *>(AllocMem(ImageBufSize, ImageMemory));
  if (!WindowBuf) std::printf("Orvi can't start: there is no memory for the image buffer!\n");
  return WindowBuf != nullptr;
}

void FreeImageBuffer() {
  if (!WindowBuf) return;
  FreeMem(WindowBuf, ImageBufSize);
  WindowBuf = nullptr;
}
