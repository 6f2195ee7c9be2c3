#include "image/smooth.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "fractal/columns.h"
#include "fractal/kernels.h"
#include "fractal/pixels.h"
#include "fractal/polar.h"
#include "image/light.h"
#include "palette/palette.h"
#include "shared/iteration.h"
#include "shared/view.h"

namespace {

constexpr int32_t kChunk = 256;  // columns a thread takes at a time

struct Smooth {
  std::vector<double> re;
  std::vector<double> light;  // 3 per count, 0 ... MaxCnt, and the inside's last
  bool polar = false;
  LineConstants polarConstants{};
  double logLimit = 1, logPower = 0;
  uint32_t inside = 0;  // the colour of the set
  // The row being coloured, shared out among the threads.
  uint32_t *words = nullptr;
  double im = 0;
} S;

// The colour of colour index n as the screen shows it, 0x00RRGGBB; on palette
// screens through the pen the program gives it (the image's own thread only).
uint32_t IndexColour(uint32_t n) {
  if (const uint32_t *table = ScreenTable()) return table[n];
  uint8_t pen;
  uint32_t none;
  PixelsInto(&pen, &none);
  PlotIt(static_cast<uint16_t>(n));
  const uint16_t word = PenWord(pen);
  return ((word >> 8) & 0xF) * 17 << 16 | ((word >> 4) & 0xF) * 17 << 8 | (word & 0xF) * 17;
}

void PutLight(size_t at, uint32_t colour) {
  for (int c = 0; c < 3; c++)
    S.light[3 * at + c] = LinearOf(static_cast<uint8_t>(colour >> (16 - 8 * c)));
}

// How far between its count's colour and the next's the pixel lies: 0 just past
// the bound, towards 1 as the orbit went past it by the power's own reach.
double Between(double re, double im) {
  if (S.logPower <= 0) return 0;
  const double square = S.polar ? PolarEscapeSquare(re, im, S.polarConstants)
                                : EscapeSquare(Power, re, im);
  if (!(square > 0)) return 0;
  const double reach = std::log(std::log(square) / S.logLimit) / S.logPower;
  return std::clamp(1 - reach, 0.0, 1.0);
}

uint32_t Colour(uint32_t index, double re, double im) {
  if (index == NeverEscaped) return S.inside;
  const double t = Between(re, im);
  const size_t next = index + 1 < static_cast<uint32_t>(MaxCnt) ? index + 1 : index;
  uint32_t colour = 0;
  for (int c = 0; c < 3; c++) {
    const double light = S.light[3 * index + c] * (1 - t) + S.light[3 * next + c] * t;
    colour = colour << 8 | CodeOf(light);
  }
  return colour;
}

// The threads that share a row's columns: they sleep between rows and take
// chunks of kChunk columns until the row runs out.
struct Pool {
  std::mutex lock;
  std::condition_variable wake, done;
  std::vector<std::thread> threads;
  uint64_t row = 0;  // the rows handed out so far
  std::atomic<int32_t> next{0};
  int32_t busy = 0;
  bool stopping = false;
} P;

void TakeChunks() {
  const int32_t width = static_cast<int32_t>(S.re.size());
  for (int32_t from; (from = P.next.fetch_add(kChunk)) < width;) {
    const int32_t to = std::min(width, from + kChunk);
    for (int32_t k = from; k < to; k++) S.words[k] = Colour(S.words[k], S.re[k], S.im);
  }
}

void Serve() {
  uint64_t seen = 0;
  std::unique_lock<std::mutex> hold(P.lock);
  for (;;) {
    P.wake.wait(hold, [&] { return P.stopping || P.row != seen; });
    if (P.stopping) return;
    seen = P.row;
    hold.unlock();
    TakeChunks();
    hold.lock();
    if (--P.busy == 0) P.done.notify_one();
  }
}

}  // namespace

void BeginSmooth(int32_t width) {
  S.re.resize(width);
  S.polar = PowerF != 0 || Power > 7 || Power < 2;
  if (S.polar) {
    for (int32_t k = 0; k < width; k++) S.re[k] = (k - XCenter) / Factor;
    S.polarConstants = PolarConstantsNow();
  } else {
    IntegerColumns(S.re.data(), width);
  }
  S.logLimit = std::log(Limit);
  S.logPower = std::log(PowerN);
  S.light.assign(3 * (static_cast<size_t>(MaxCnt) + 1), 0);
  for (int32_t n = 0; n <= MaxCnt; n++) PutLight(n, IndexColour(n));
  S.inside = IndexColour(NeverEscaped);
  const int threads = std::min(static_cast<int>(std::thread::hardware_concurrency()),
                               std::max(1, width / kChunk));
  try {
    for (int t = 1; t < threads; t++) P.threads.emplace_back(Serve);
  } catch (const std::exception &) {  // fewer threads: this one takes more chunks
  }
}

void SmoothRow(uint32_t *words, double im) {
  {
    std::lock_guard<std::mutex> hold(P.lock);
    S.words = words;
    S.im = im;
    P.next = 0;
    P.busy = static_cast<int32_t>(P.threads.size());
    P.row++;
  }
  P.wake.notify_all();
  TakeChunks();
  std::unique_lock<std::mutex> hold(P.lock);
  P.done.wait(hold, [] { return P.busy == 0; });
}

void EndSmooth() {
  {
    std::lock_guard<std::mutex> hold(P.lock);
    P.stopping = true;
  }
  P.wake.notify_all();
  for (std::thread &thread : P.threads) thread.join();
  P.threads.clear();
  P.stopping = false;
}
