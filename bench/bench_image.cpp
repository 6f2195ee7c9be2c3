// A whole image through FullSurface on the headless machine, line writes and
// the between-line probe included, against FullSurface over the same lines
// computed beforehand: the second, less the copies that put those lines in
// place of the kernels' writes, is the driver and the host layer alone, and
// its time over the first's is their share of a whole image. (The difference
// of the whole image and its lines computed alone was the difference of two
// multi-threaded runs, and came out as noise.)
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bench_load.h"
#include "bench_view.h"
#include "graphics.h"
#include "intuition.h"
#include "machine.h"

#include "core/input.h"
#include "core/render.h"
#include "display/image.h"
#include "display/windows.h"
#include "fractal/pixels.h"
#include "fractal/stream.h"
#include "fractal/workers.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/screen.h"
#include "shared/start.h"
#include "shared/system.h"
#include "shared/view.h"
#include "tests/program_windows.h"
#include "timing/timer.h"

namespace {

constexpr int InnerWidth = 1024, InnerHeight = 768;
constexpr int ScreenWidth = 1280, ScreenHeight = 1024;

std::vector<uint32_t> ImagePixels;
std::vector<uint32_t> Table;

Window *OpenBenchWindow(int16_t width, int16_t height, uint32_t idcmp, uint32_t flags,
                        const char *title) {
  return OpenPlannedWindow({title, width, height, idcmp, flags, ScreenWidth, ScreenHeight, 50});
}

}  // namespace

bool StartImageMachine(int depth, std::string &error, bool realClock) {
  host::Options options;
  options.backend = host::Backend::Headless;
  options.clock = realClock ? host::ClockMode::Real : host::ClockMode::Fast;
  options.screenWidth = ScreenWidth;
  options.screenHeight = ScreenHeight;
  options.screenDepth = depth;
  if (!host::MachineStart(options, error)) return false;
  PDRAAV = {CIAA_PRA};
  DDRAV = {CIAA_DDRA};
  SDRV = {CIAA_SDR};
  POTGOR = {CUSTOM_POTGOR};
  OpenTimer();
  InfoWindow = OpenBenchWindow(440, 300, IDCMP_CLOSEWINDOW,
                               WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET, "info");
  // A first window tells the border sizes; the second has the inner size asked for.
  const uint32_t flags = WFLG_SIZEGADGET | WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET |
                         WFLG_ACTIVATE;
  const uint32_t idcmp = IDCMP_CLOSEWINDOW | IDCMP_NEWSIZE | IDCMP_MENUPICK | IDCMP_MOUSEBUTTONS;
  Window *probe = OpenBenchWindow(200, 200, idcmp, flags, "probe");
  if (!InfoWindow || !probe) {
    error = "windows did not open";
    return false;
  }
  int bw = probe->BorderLeft + probe->BorderRight, bh = probe->BorderTop + probe->BorderBottom;
  CloseWindow(probe);
  IntWindow = OpenBenchWindow(static_cast<int16_t>(InnerWidth + bw),
                              static_cast<int16_t>(InnerHeight + bh), idcmp, flags, "drawing");
  if (!IntWindow) {
    error = "drawing window did not open";
    return false;
  }
  WBRast = InfoWindow->RPort;
  TFHeight = 8;
  TakeDrawingArea();
  NearEdge = 0;
  ImagePixels.assign(static_cast<size_t>(ScreenWidth) * ScreenHeight, 0);
  WindowBuf = reinterpret_cast<uint8_t *>(ImagePixels.data());
  if (depth <= 8) {
    NumColors = 1u << depth;
    BPP = 1;
    MWBitMap = AllocBitMap(ScreenWidth, ScreenHeight, depth, BMF_CLEAR | BMF_DISPLAYABLE,
                           IntWindow->WScreen->BitMap);
    InitRastPort(&MainWRast);
    MainWRast.BitMap = MWBitMap;
  } else {
    NumColors = 65536;
    BPP = 4;
    Table.resize(65536);
    for (uint32_t i = 0; i < Table.size(); ++i) Table[i] = (i * 0x9E3779B1u) & 0x00FFFFFF;
    ColorTable32 = Table.data();
  }
  return true;
}

void StopImageMachine() {
  CloseProgramWindows();
  CloseTimer();
  host::MachineStop();
}

namespace {

// The start view at MaxCnt 256 over the whole 1024 x 768 area.
void ImageView() {
  StartState(RightEdge, RightEdge, RightEdge >> 1, FarEdge >> 1);
  SetCount(256);
}

// The image's lines, computed once as the driver has its kernels compute
// them: the pens of every row on palette screens, the whole image on true
// colour.
struct ComputedLines {
  int32_t width = 0;
  std::vector<uint8_t> pens;
  std::vector<uint32_t> pixels;
};
ComputedLines Computed;

void ComputeLines() {
  const bool palette = NumColors <= 256;
  const size_t width = static_cast<size_t>(RightEdge);
  Computed.width = RightEdge;
  Computed.pens.clear();
  BeginImage();
  RewindPens();
  RewindColours();
  for (SetRow(0); ytemp < FarEdge; SetRow(ytemp + 1)) {
    ChooseKernel()(LineY(ytemp));
    if (palette) Computed.pens.insert(Computed.pens.end(), WindowBuf, WindowBuf + width);
    RewindPens();
  }
  // No worker goes on with lines ahead while the driver is timed alone.
  CloseStream();
  const uint32_t *image = reinterpret_cast<const uint32_t *>(WindowBuf);
  if (!palette) Computed.pixels.assign(image, image + width * FarEdge);
}

// The kernel's stand-in. With RightEdge 0 the kernel that FullSurface calls
// has no column to compute; this check, which the driver runs right after it,
// puts the line's computed pixels where the kernel would have: pens through
// PixelBuf, true colour through LPixelBuf. Then the real between-line check.
// The copy stands for the kernels' own writes: image/<screen>/copies times
// it alone, to be taken off.
void CopyComputedLine() {
  const size_t width = static_cast<size_t>(Computed.width), row = static_cast<size_t>(ytemp);
  if (NumColors <= 256) {
    std::memcpy(PixelBuf, &Computed.pens[row * width], width);
    PixelBuf += width;
  } else {
    std::memcpy(LPixelBuf, &Computed.pixels[row * width], width * sizeof(uint32_t));
    LPixelBuf += width;
  }
}

bool ComputedLineCheck() {
  CopyComputedLine();
  return LineCheck();
}

// The stand-in's copies of a whole image and nothing else, with the driver's
// buffer resets.
void CopiesAlone() {
  PixelBuf = WindowBuf;
  LPixelBuf = reinterpret_cast<uint32_t *>(WindowBuf);
  for (ytemp = 0; ytemp < FarEdge; ++ytemp) {
    CopyComputedLine();
    PixelBuf = WindowBuf;
  }
}

enum class ImageKind { Whole, Computed, Copies };

void ImageBenchmark(benchmark::State &state, int depth, ImageKind kind) {
  std::string error;
  if (!StartImageMachine(depth, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  ResetPath();
  ImageView();
  const int32_t width = RightEdge;
  BetweenLineCheck = LineCheck;
  if (kind != ImageKind::Whole) {
    ComputeLines();
    BetweenLineCheck = ComputedLineCheck;
    RightEdge = 0;
  }
  for (auto _ : state) {
    if (kind == ImageKind::Copies)
      CopiesAlone();
    else
      FullSurface();
    benchmark::ClobberMemory();
  }
  RightEdge = width;
  BetweenLineCheck = LineCheck;
  state.counters["pixels/s"] = benchmark::Counter(
      static_cast<double>(RightEdge) * FarEdge * state.iterations(), benchmark::Counter::kIsRate);
  StopImageMachine();
}

// Whole images of the views users wait for, through FullSurface on a
// true-colour screen: the program on every core and on one; on one core the
// scalar reference's own loop, every pixel to its end, and the scalar
// target's one-pixel loop with the cycle exit, as the dispatch takes it.
enum class ImageWay { AllCores, OneCore, Reference, ScalarCycles };

struct WaitedView {
  BenchView view;
  int16_t power;
  double fraction;
};

const WaitedView WaitedViews[] = {
    {{"default", 1024, 768, 0, 0, 1024 / 128.0, 32}, 2, 0},
    {{"wholeset256", 1024, 768, -0.75, 0, 3, 256}, 2, 0},
    {{"wholeset4096", 1024, 768, -0.75, 0, 3, 4096}, 2, 0},
    {{"seahorse4096", 1024, 768, -0.745, 0.11, 0.02, 4096}, 2, 0},
    {{"interior", 1024, 768, 0, 0, 0.3, 1024}, 2, 0},
    {{"polar2.5", 1024, 768, -0.5, 0, 3, 256}, 2, 0.5},
    // The other integer powers, each its whole set at a count where the inside
    // is most of the work.
    {{"p3set1024", 1024, 768, 0, 0, 3, 1024}, 3, 0},
    {{"p4set1024", 1024, 768, 0, 0, 3, 1024}, 4, 0},
    {{"p5set1024", 1024, 768, 0, 0, 3, 1024}, 5, 0},
    {{"p6set1024", 1024, 768, 0, 0, 3, 1024}, 6, 0},
    {{"p7set1024", 1024, 768, 0, 0, 3, 1024}, 7, 0},
};

BenchPath PathOf(ImageWay way) {
  switch (way) {
    case ImageWay::Reference: return BenchPath::Reference;
    case ImageWay::ScalarCycles: return BenchPath::ScalarCycles;
    default: return BenchPath::Auto;
  }
}

// The image of the view drawn again and again the way given, on at most
// threads threads (0: all), with the competing load where one is asked for.
void ViewImageBenchmark(benchmark::State &state, const WaitedView &v, ImageWay way,
                        int32_t threads = 0, int32_t load = 0) {
  std::string error;
  if (!StartImageMachine(24, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  BetweenLineCheck = LineCheck;
  SetBenchView(v.view, v.power, v.fraction);
  UsePath(PathOf(way));
  LimitLineThreads(way == ImageWay::OneCore ? 1 : threads);
  if (load > 0) state.counters["load"] = StartCompetingLoad(load);
  for (auto _ : state) {
    FullSurface();
    benchmark::ClobberMemory();
  }
  StopCompetingLoad();
  ResetPath();
  StopImageMachine();
}

// The views whose scaling over the threads is measured.
bool Scaled(const WaitedView &v) {
  return v.view.name == "wholeset256" || v.view.name == "wholeset4096" ||
         v.view.name == "seahorse4096";
}

}  // namespace

void RegisterViewImageBenchmarks() {
  const std::pair<const char *, ImageWay> ways[] = {{"all", ImageWay::AllCores},
                                                    {"one", ImageWay::OneCore},
                                                    {"reference", ImageWay::Reference},
                                                    {"scalar-cycles", ImageWay::ScalarCycles}};
  for (const WaitedView &v : WaitedViews) {
    for (auto [name, way] : ways) {
      std::string bname = "image/" + v.view.name + "/" + name;
      benchmark::RegisterBenchmark(bname.c_str(), [&v, way = way](benchmark::State &s) {
        ViewImageBenchmark(s, v, way);
      })->UseRealTime()->Unit(benchmark::kMillisecond);
    }
  }
}

void RegisterScalingBenchmarks() {
  const int32_t load = LineThreads() / 2;
  for (const WaitedView &v : WaitedViews) {
    if (!Scaled(v)) continue;
    for (int32_t threads : ScalingThreads()) {
      for (bool loaded : {false, true}) {
        const std::string name = "scaling/" + v.view.name + "/" + std::to_string(threads) +
                                 (loaded ? "/loaded" : "");
        benchmark::RegisterBenchmark(name.c_str(), [&v, threads, loaded, load](benchmark::State &s) {
          ViewImageBenchmark(s, v, ImageWay::AllCores, threads, loaded ? load : 0);
        })->UseRealTime()->Unit(benchmark::kMillisecond);
      }
    }
  }
}

std::vector<int32_t> ScalingThreads() {
  const int32_t all = LineThreads();
  std::vector<int32_t> threads;
  for (int32_t n : {1, 2, 4, 8})
    if (n < all) threads.push_back(n);
  threads.push_back(all);
  return threads;
}

void RegisterImageBenchmarks() {
  const std::pair<const char *, int> screens[] = {{"palette256", 8}, {"truecolour", 24}};
  for (auto [name, depth] : screens) {
    for (ImageKind kind : {ImageKind::Whole, ImageKind::Computed, ImageKind::Copies}) {
      const char *what = kind == ImageKind::Whole      ? "/FullSurface"
                         : kind == ImageKind::Computed ? "/computedlines"
                                                       : "/copies";
      std::string bname = std::string("image/") + name + what;
      benchmark::RegisterBenchmark(bname.c_str(), [depth = depth, kind](benchmark::State &s) {
        ImageBenchmark(s, depth, kind);
      })->UseRealTime()->Unit(benchmark::kMillisecond);
    }
  }
}
