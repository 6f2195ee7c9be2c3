#include "deep/deep.h"

#include <mpfr.h>

#include <atomic>
#include <cmath>
#include <vector>

#include "deep/bla.h"
#include "deep/orbit.h"
#include "deep/reference.h"
#include "fractal/workers.h"
#include "shared/view.h"

std::string DeepRe = "0", DeepIm = "0", DeepMag = "128";
int32_t DeepCount = 32;
int32_t DeepPower = 2;
double DeepCol = 0, DeepRow = 0;
int32_t DeepWidth = 0, DeepHeight = 0;
bool DeepUseBla = true, DeepUseCycles = true;
int64_t DeepWideFrom = 940;
KernelTarget DeepTarget = nullptr;
double DeepLimit = 0;
int64_t DeepPrecision = 0;
int64_t DeepPerformed = 0, DeepCounted = 0;

namespace {

// Bits of the reference beyond the magnification's: its rounding then stays
// far below that of the doubles that carry each pixel's delta.
constexpr int64_t GuardBits = 128;
// The bound stops growing where the program's does (shared/view.h).
constexpr long BoundMagnificationExp = 500;
static_assert(BoundFactorMost == 0x1p500);

OrbitKernel Kernel = nullptr;
Cw InvMag{};

// 1 / magnification, rounded to 53 bits, with its own exponent.
Cw WideOf(const mpfr_t x) {
  long e = 0;
  const double m = mpfr_get_d_2exp(&e, x, MPFR_RNDN);
  return Normal(m, 0, e);
}

double BoundOf(const mpfr_t mag) {
  const double f = mpfr_cmp_ui_2exp(mag, 1, BoundMagnificationExp) >= 0
                       ? std::ldexp(1.0, BoundMagnificationExp)
                       : mpfr_get_d(mag, MPFR_RNDN);
  const double limit = 2.0 * f;
  return limit * limit;
}

Cw Offset(double col, double row) { return Wide({col - DeepCol, row - DeepRow}) * InvMag; }

// The largest |dc| of the frame.
Cw LargestOffset() {
  const double w = std::fmax(std::fabs(DeepCol), std::fabs(DeepWidth - 1 - DeepCol));
  const double h = std::fmax(std::fabs(DeepRow), std::fabs(DeepHeight - 1 - DeepRow));
  return Abs(Wide({w, h})) * InvMag;
}

// The view's numbers at the precision it needs; false when one is not a
// number or the magnification is not above 0.
bool ReadView(mpfr_t re, mpfr_t im, mpfr_t mag) {
  if (mpfr_set_str(mag, DeepMag.c_str(), 10, MPFR_RNDN) != 0 || !mpfr_number_p(mag) ||
      mpfr_sgn(mag) <= 0)
    return false;
  const int64_t prec = std::max<int64_t>(mpfr_get_exp(mag), 0) + GuardBits;
  mpfr_set_prec(re, prec);
  mpfr_set_prec(im, prec);
  return mpfr_set_str(re, DeepRe.c_str(), 10, MPFR_RNDN) == 0 &&
         mpfr_set_str(im, DeepIm.c_str(), 10, MPFR_RNDN) == 0 && mpfr_number_p(re) &&
         mpfr_number_p(im);
}

struct RowsJob {
  int32_t first, rows;
  uint16_t *index;
  std::atomic<int64_t> next{0}, performed{0}, counted{0};
};

// Pixels a thread takes at a time.
constexpr int64_t Batch = 8;

void ComputeRows(void *ctx) {
  RowsJob &job = *static_cast<RowsJob *>(ctx);
  const int64_t total = static_cast<int64_t>(job.rows) * DeepWidth;
  int64_t performed = 0, counted = 0;
  for (;;) {
    const int64_t start = job.next.fetch_add(Batch, std::memory_order_relaxed);
    if (start >= total) break;
    const int64_t end = std::min(start + Batch, total);
    for (int64_t p = start; p < end; ++p) {
      const int32_t row = job.first + static_cast<int32_t>(p / DeepWidth);
      const int32_t col = static_cast<int32_t>(p % DeepWidth);
      const uint16_t index = Kernel(Offset(col, row), performed);
      job.index[p] = index;
      counted += index == 0xFFFF ? DeepCount : index;
    }
  }
  job.performed.fetch_add(performed, std::memory_order_relaxed);
  job.counted.fetch_add(counted, std::memory_order_relaxed);
}

// The lanes of the chosen instruction set for this view, or null.
PerturbKernel ChosenLanes() {
  if (Orbit.wide) return nullptr;
  const KernelTarget target = DeepTarget ? DeepTarget : BestTarget();
  if (!TargetRuns(target) || !target->perturb) return nullptr;
  return target->perturb->power[DeepPower - 2];
}

struct LaneJob {
  PerturbJob job;
  PerturbKernel kernel;
};

void RunLanes(void *ctx) {
  LaneJob &lanes = *static_cast<LaneJob *>(ctx);
  lanes.kernel(lanes.job);
}

std::vector<double> DcRe, DcIm, BlockR2;

// The radius of the blocks of two steps from each iterate, squared, as the
// lanes look it up: 0 where none starts (a longer block from there has no
// larger radius, so where this one does not fit, none does). Null where no
// block can be taken at all, as near the precision of doubles, where the
// pixels lie too far apart for any: the lanes then look nothing up.
const double *FirstBlockRadii() {
  if (!DeepUseBla || BlaLevelsD.size() < 2) return nullptr;
  const std::vector<BlaD> &pairs = BlaLevelsD[1];
  BlockR2.assign(static_cast<size_t>(RefEnd) + 1, 0.0);
  bool any = false;
  for (size_t i = 0; i < pairs.size() && 2 * i + 1 < BlockR2.size(); ++i) {
    BlockR2[2 * i + 1] = pairs[i].r2;
    any = any || pairs[i].r2 > 0;
  }
  return any ? BlockR2.data() : nullptr;
}

// The rows by the lanes: every pixel's dc first, as the scalar loop forms it.
void LaneRows(PerturbKernel kernel, int32_t first, int32_t rows, uint16_t *index) {
  const int64_t pixels = static_cast<int64_t>(rows) * DeepWidth;
  DcRe.resize(pixels);
  DcIm.resize(pixels);
  for (int64_t p = 0; p < pixels; ++p) {
    const Cd dc = Narrow(Offset(static_cast<double>(p % DeepWidth), first + p / DeepWidth));
    DcRe[p] = dc.re;
    DcIm[p] = dc.im;
  }
  LaneJob lanes;
  PerturbJob &job = lanes.job;
  lanes.kernel = kernel;
  job.z = &RefZ[0].re;
  job.end = RefEnd;
  job.blaR2 = FirstBlockRadii();
  job.block = TakeBlock;
  job.maxCnt = DeepCount;
  job.limit = DeepLimit;
  job.cycles = DeepUseCycles;
  job.firstSave = FirstSave;
  job.dcRe = DcRe.data();
  job.dcIm = DcIm.data();
  job.index = index;
  job.pixels = pixels;
  ShareWork(RunLanes, &lanes);
  DeepPerformed = job.performed.load();
  DeepCounted = 0;
  for (int64_t p = 0; p < pixels; ++p) DeepCounted += index[p] == 0xFFFF ? DeepCount : index[p];
}

}  // namespace

bool DeepPrepare() {
  if (DeepPower < 2 || DeepPower > 7) return false;
  mpfr_t re, im, mag;
  mpfr_inits2(64, re, im, mag, static_cast<mpfr_ptr>(nullptr));
  const bool ok = ReadView(re, im, mag);
  if (ok) {
    DeepPrecision = mpfr_get_prec(re);
    const bool wide = mpfr_get_exp(mag) > DeepWideFrom;
    DeepLimit = BoundOf(mag);
    mpfr_ui_div(mag, 1, mag, MPFR_RNDN);
    InvMag = WideOf(mag);
    Orbit = {DeepCount, DeepLimit, wide, DeepUseBla, DeepUseCycles};
    ComputeReference(re, im, DeepPower, DeepCount, DeepLimit, wide);
    if (DeepUseBla) BuildBla(DeepLimit, LargestOffset(), wide);
    else ClearBla();
    Kernel = OrbitKernelFor(DeepPower);
  }
  mpfr_clears(re, im, mag, static_cast<mpfr_ptr>(nullptr));
  return ok;
}

uint16_t DeepPixel(int32_t col, int32_t row, int64_t &steps) {
  return Kernel(Offset(col, row), steps);
}

void DeepRows(int32_t first, int32_t rows, uint16_t *index) {
  if (const PerturbKernel kernel = ChosenLanes()) {
    LaneRows(kernel, first, rows, index);
    return;
  }
  RowsJob job;
  job.first = first;
  job.rows = rows;
  job.index = index;
  ShareWork(ComputeRows, &job);
  DeepPerformed = job.performed.load();
  DeepCounted = job.counted.load();
}
