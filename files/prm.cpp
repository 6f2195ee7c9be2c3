// Save Parm and Load Parm: the view, the count and the power in "Mand.prm".
#include "files/prm.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "display/info.h"
#include "files/deep_parm.h"
#include "files/iff.h"
#include "shared/iteration.h"
#include "shared/view.h"

uint8_t *PrmBuf;

static uint8_t *PutDouble(uint8_t *dest, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return PutLong(PutLong(dest, static_cast<uint32_t>(bits >> 32)), static_cast<uint32_t>(bits));
}

// Each byte is widened before its shift; as a plain int, a first byte of 0x80 or more would run
// into the sign bit.
static uint32_t GetLong(const uint8_t *src) {
  return static_cast<uint32_t>(src[0]) << 24 | static_cast<uint32_t>(src[1]) << 16 |
         static_cast<uint32_t>(src[2]) << 8 | src[3];
}

static double GetDouble(const uint8_t *src) {
  uint64_t bits = static_cast<uint64_t>(GetLong(src)) << 32 | GetLong(src + 4);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

static bool GetBuffer() {
  PrmBuf = static_cast<uint8_t *>(AllocMem(PrmSize, MEMF_CLEAR));
  if (!PrmBuf) std::printf("Couldn't allocate memory for the parameters!\n");
  return PrmBuf != nullptr;
}

static void FreeBuffer() {
  FreeMem(PrmBuf, PrmSize);
  PrmBuf = nullptr;
}

// The order of the calls fixes the layout: doubles at 0, 8, 16, 24 and 32, count at 40, power at
// 44. DecodePrm reads by these offsets, so the two must change together.
void EncodePrm(const PrmView &view, uint8_t bytes[PrmSize]) {
  uint8_t *p = bytes;
  for (double v : {view.xCenter, view.yCenter, view.hWidth, view.hHeight, view.factor})
    p = PutDouble(p, v);
  p = PutLong(p, static_cast<uint32_t>(view.count));
  // Widened with its sign: a power of -2 goes out as FFFFFFFE, and DecodePrm's low 16 bits give -2
  // again.
  PutLong(p, static_cast<uint32_t>(static_cast<int32_t>(view.power)));
}

void SaveP() {
  if (!GetBuffer()) return;
  EncodePrm({XCenter, YCenter, HWidth, HHeight, Factor, MaxCnt, Power}, PrmBuf);
  if (OpenWrite("Mand.prm") == 0) {
    WriteFile(PrmBuf, PrmSize);
    // A failed WriteFile stays recorded in WriteFault and makes CloseWrite return -1, so
    // SaveDeepParm runs only once Mand.prm is complete.
    if (CloseWrite() == 0) SaveDeepParm(PrmBuf, PrmSize);
  }
  FreeBuffer();
}

// Up to PrmSize bytes; a shorter file leaves the rest of the buffer 0.
static bool ReadPrm() {
  FileHandle = Open("Mand.prm", MODE_OLDFILE);
  if (!FileHandle) {
    int32_t code = IoErr();
    if (code == ENOENT)
      std::printf("The file Mand.prm can't be found!\n");
    else
      std::printf("The file Mand.prm can't be opened: %s!\n", IoErrText(code));
    return false;
  }
  // Read may give fewer bytes than asked. At the end n is above 0 for a full buffer, 0 at the end
  // of the file, negative on an error; a 20-byte file still counts as read.
  int32_t got = 0, n = 1;
  while (got < PrmSize && (n = Read(FileHandle, PrmBuf + got, PrmSize - got)) > 0) got += n;
  if (n < 0) std::printf("The file Mand.prm can't be read: %s!\n", IoErrText(IoErr()));
  Close(FileHandle);
  FileHandle = 0;
  return n >= 0;
}

// The view as Magnify and the zoom box keep it, and finite half sizes; MaxCnt and
// Power are held to the bounds that the count and power commands keep.
bool DecodePrm(const uint8_t bytes[PrmSize], PrmView &view, int32_t *fileCount,
               int16_t *filePower) {
  view.xCenter = GetDouble(bytes);
  view.yCenter = GetDouble(bytes + 8);
  view.hWidth = GetDouble(bytes + 16);
  view.hHeight = GetDouble(bytes + 24);
  view.factor = GetDouble(bytes + 32);
  const int32_t count = static_cast<int32_t>(GetLong(bytes + 40));
  const int16_t power = static_cast<int16_t>(GetLong(bytes + 44) & 0xFFFF);
  // Handed out before the clamps, and also when the view is then refused.
  if (fileCount) *fileCount = count;
  if (filePower) *filePower = power;
  view.count = count < MaxCntMin ? MaxCntMin : count > MaxCntBound ? MaxCntBound : count;
  view.power = power < PowerLow ? PowerLow : power > PowerHigh ? PowerHigh : power;
  return std::isfinite(view.hWidth) && std::isfinite(view.hHeight) &&
         UsableView(view.xCenter, view.yCenter, view.factor);
}

static void TakeOver(const PrmView &view) {
  SaveView();
  SetView(view.xCenter, view.yCenter, view.factor);
  SetCentrePixel(view.hWidth, view.hHeight);
  SetCount(view.count);
  SetPower(view.power);
}

void LoadP() {
  if (!GetBuffer()) return;
  if (ReadPrm()) {
    PrmView view;
    std::string why;
    // Looked up before the checks because it loosens them: with deep text found, the doubles need
    // not pass ViewStandsAlone. A refused file never reaches TakeOver.
    const std::string deep = DeepParmBeside(PrmBuf, PrmSize, why);
    if (DecodePrm(PrmBuf, view) &&
        (!deep.empty() || ViewStandsAlone(view.xCenter, view.yCenter, view.factor))) {
      TakeOver(view);
      TakeDeepParm(deep, why);
      WriteStuff();
    } else {
      std::printf("The file Mand.prm holds no usable view!\n");
    }
  }
  FreeBuffer();
}
