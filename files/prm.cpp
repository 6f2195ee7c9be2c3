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

void SaveP() {
  if (!GetBuffer()) return;
  uint8_t *p = PrmBuf;
  for (double v : {XCenter, YCenter, HWidth, HHeight, Factor}) p = PutDouble(p, v);
  p = PutLong(p, static_cast<uint32_t>(MaxCnt));
  PutLong(p, static_cast<uint32_t>(static_cast<int32_t>(Power)));
  if (OpenWrite("Mand.prm") == 0) {
    WriteFile(PrmBuf, PrmSize);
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
  int32_t got = 0, n = 1;
  while (got < PrmSize && (n = Read(FileHandle, PrmBuf + got, PrmSize - got)) > 0) got += n;
  if (n < 0) std::printf("The file Mand.prm can't be read: %s!\n", IoErrText(IoErr()));
  Close(FileHandle);
  FileHandle = 0;
  return n >= 0;
}

// The view as Magnify and the zoom box keep it, and finite half sizes.
static bool UsableFileView(const double view[5]) {
  return std::isfinite(view[2]) && std::isfinite(view[3]) && UsableView(view[0], view[1], view[4]);
}

// MaxCnt and Power are held to the bounds that the count and power commands keep.
static void TakeOver(const double view[5]) {
  SaveView();
  SetView(view[0], view[1], view[4]);
  SetCentrePixel(view[2], view[3]);
  SetCount(static_cast<int32_t>(GetLong(PrmBuf + 40)));
  const int16_t power = static_cast<int16_t>(GetLong(PrmBuf + 44) & 0xFFFF);
  SetPower(power < PowerLow ? PowerLow : power > PowerHigh ? PowerHigh : power);
}

void LoadP() {
  if (!GetBuffer()) return;
  if (ReadPrm()) {
    double view[5];
    for (int i = 0; i < 5; i++) view[i] = GetDouble(PrmBuf + 8 * i);
    if (UsableFileView(view)) {
      TakeOver(view);
      LoadDeepParm(PrmBuf, PrmSize);
      WriteStuff();
    } else {
      std::printf("The file Mand.prm holds no usable view!\n");
    }
  }
  FreeBuffer();
}
