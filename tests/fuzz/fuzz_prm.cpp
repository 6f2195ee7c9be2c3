// Load Parm on arbitrary "Mand.prm" files of up to 100 bytes, on a headless
// machine with both windows open and the view as start-up leaves it. Whatever
// the file holds, the view afterwards is one the program can draw: Factor finite
// and not zero, DX its reciprocal, the count and the power within the bounds the
// commands keep; a refused file changes nothing; no memory is left behind.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "exec.h"
#include "inspect.h"
#include "machine.h"

#include "core/startup.h"
#include "display/windows.h"
#include "files/prm.h"
#include "main/options.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/system.h"
#include "shared/view.h"

namespace {

void Require(bool condition, const char *what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz_prm: %s\n", what);
  std::abort();
}

void StartMachine() {
  std::vector<std::string> args = {"orvi", "--headless", "--clock", "fast", "--screen",
                                   "800x600x8"};
  std::vector<char *> argv;
  for (auto &a : args) argv.push_back(a.data());
  host::Options options;
  bool help = false;
  std::string error;
  Require(host::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, help, error),
          "options");
  Require(host::MachineStart(options, error), "machine start");
  LibsOpen();
  PalOpt = 3;
  WindowSet();
  ScreenSet();
  Require(IntWindow != nullptr && InfoWindow != nullptr, "windows");
}

// The view of the first image.
void StartView() {
  Factor = LastFactor = 128;
  DX = 1 / Factor;
  XWidth = WWidth;
  HWidth = XCenter = LastX = XC;
  HHeight = YCenter = LastY = YC;
  MaxCnt = 32;
  Power = 2;
}

struct View {
  double x, y, w, h, factor, dx;
  int32_t count;
  int16_t power;
  bool operator==(const View &) const = default;
};

View Current() { return {XCenter, YCenter, HWidth, HHeight, Factor, DX, MaxCnt, Power}; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  char folder[] = "/tmp/orvi-fuzz-prm-XXXXXX";
  Require(mkdtemp(folder) != nullptr && chdir(folder) == 0, "temporary folder");
  Require(std::freopen("/dev/null", "w", stdout) != nullptr, "console");  // LoadP's messages
  StartMachine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 100) return 0;
  FILE *file = std::fopen("Mand.prm", "wb");
  Require(file && std::fwrite(data, 1, size, file) == size && std::fclose(file) == 0,
          "writing Mand.prm");
  StartView();
  const View before = Current();
  const long blocks = host::OutstandingBlocks();

  LoadP();

  const View after = Current();
  Require(host::OutstandingBlocks() == blocks, "a block was left allocated");
  Require(host::MemoryFaults() == 0, "a block was freed with the wrong size");
  Require(PrmBuf == nullptr, "the buffer is still held");
  Require(std::isfinite(Factor) && Factor != 0, "Factor is not finite and non-zero");
  Require(DX == 1.0 / Factor && std::isfinite(DX) && DX != 0, "DX is not 1/Factor");
  Require(std::isfinite(XCenter) && std::isfinite(YCenter), "the centre is not finite");
  Require(MaxCnt >= 8 && MaxCnt <= MaxCntBound, "MaxCnt out of 8..65535");
  Require(Power >= 1 && Power <= 99, "Power out of 1..99");
  if (after == before) return 0;
  // Taken over: Restore must lead back to the view before the load.
  Require(LastX == before.x && LastY == before.y && LastFactor == before.factor,
          "the view before the load was not kept for Restore");
  return 0;
}
