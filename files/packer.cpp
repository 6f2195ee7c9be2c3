#include "files/packer.h"

uint8_t PackBuf[256];
int16_t PackCount;
int16_t RunStart;
uint16_t PackMode;
uint8_t PrevByte;
int32_t OutCount;

static void PutLiteral(uint8_t *&out, int32_t count) {
  *out++ = static_cast<uint8_t>(count - 1);
  for (int32_t i = 0; i < count; i++) *out++ = PackBuf[i];
  OutCount += count + 1;
}

static void PutRepeat(uint8_t *&out, int32_t count, uint8_t value) {
  *out++ = static_cast<uint8_t>(-(count - 1));
  *out++ = value;
  OutCount += 2;
}

static void Restart(uint8_t x) {
  PackBuf[0] = x;
  PackCount = 1;
  RunStart = 0;
}

// The full-literal test comes before the run test: the 129th byte always starts
// a fresh pending buffer, even when it continues a stretch of equal bytes.
static void LiteralStep(uint8_t *&out, uint8_t x) {
  if (PackCount > 128) {
    PutLiteral(out, 128);
    Restart(x);
  } else if (x == PrevByte) {
    // A pair becomes a repeat only when nothing is pending before it; three or
    // more equal bytes always do.
    if (PackCount - RunStart >= 3) {
      if (RunStart > 0) PutLiteral(out, RunStart);
      PackMode = PackRepeat;
    } else if (RunStart == 0) {
      PackMode = PackRepeat;
    }
  } else {
    RunStart = static_cast<int16_t>(PackCount - 1);
  }
}

static void RepeatStep(uint8_t *&out, uint8_t x) {
  if (x != PrevByte || PackCount - RunStart > 128) {
    PutRepeat(out, PackCount - 1 - RunStart, PrevByte);
    Restart(x);
    PackMode = PackLiteral;
  }
}

int32_t PackRow(uint8_t **source, uint8_t **dest, int32_t rowSize) {
  if (rowSize < 1) return 0;  // no row: nothing read, nothing written
  const uint8_t *in = *source;
  uint8_t *out = *dest;
  OutCount = 0;
  PrevByte = *in++;
  Restart(PrevByte);
  PackMode = PackLiteral;
  for (int32_t remaining = rowSize - 1; remaining > 0; remaining--) {
    uint8_t x = *in++;
    PackBuf[PackCount++] = x;
    // A switch to repeat mode made for this byte counts from the next one.
    if (PackMode == PackLiteral)
      LiteralStep(out, x);
    else
      RepeatStep(out, x);
    PrevByte = x;
  }
  if (PackMode == PackLiteral)
    PutLiteral(out, PackCount);
  else
    PutRepeat(out, PackCount - RunStart, PrevByte);
  *source += rowSize;
  *dest = out;
  return OutCount;
}
