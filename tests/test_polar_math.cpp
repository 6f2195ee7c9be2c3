// The polar kernel's elementary functions against MPFR: the error in units in
// the last place over a million arguments per function (ORVI_ULP_ARGS sets
// another number), spread the way the kernel's arguments spread, with the
// hard cases added: angles next to multiples of pi/2 far from zero, tiny and
// huge moduli, subnormals, the ends of exp's range. The table of the maximum
// and the mean is printed; every maximum must stay below one unit.
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fractal/polar_functions.h"

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

// The exact value of a function at one argument pair, into out.
using Exact = std::function<void(mpfr_t out, const mpfr_t a, const mpfr_t b)>;
using Ours = std::function<double(double a, double b)>;
// The i-th argument pair of a function's set.
using Args = std::function<std::pair<double, double>(std::mt19937_64 &rng, int64_t i)>;

struct Errors {
  double max = 0, sum = 0;
  int64_t count = 0;
  double worstA = 0, worstB = 0;
};

// |got - exact| in units in the last place of the exact value as a double
// (subnormal spacing below the normal range). Non-finite exact values must
// be met exactly.
double UlpError(double got, const mpfr_t exact, mpfr_t scratch) {
  if (!mpfr_number_p(exact) || mpfr_zero_p(exact)) {
    double want = mpfr_get_d(exact, MPFR_RNDN);
    bool same = std::isnan(want) ? std::isnan(got) : std::bit_cast<uint64_t>(want) == std::bit_cast<uint64_t>(got);
    return same ? 0 : Inf;
  }
  if (std::isnan(got) || std::isinf(got)) {
    // An exact value beyond the largest double rounds to infinity.
    double want = mpfr_get_d(exact, MPFR_RNDN);
    return got == want ? 0 : Inf;
  }
  const long e = std::max<long>(mpfr_get_exp(exact), -1021);
  mpfr_set_d(scratch, got, MPFR_RNDN);
  mpfr_sub(scratch, scratch, exact, MPFR_RNDN);
  mpfr_abs(scratch, scratch, MPFR_RNDN);
  mpfr_mul_2si(scratch, scratch, 53 - e, MPFR_RNDN);
  return mpfr_get_d(scratch, MPFR_RNDN);
}

Errors Measure(const Exact &exact, const Ours &ours, const Args &args, int64_t n) {
  const int threads = 4;
  std::vector<Errors> part(threads);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      mpfr_t a, b, want, scratch;
      mpfr_inits2(160, a, b, want, scratch, static_cast<mpfr_ptr>(nullptr));
      std::mt19937_64 rng(977 + t);
      Errors &e = part[t];
      for (int64_t i = t; i < n; i += threads) {
        auto [x, y] = args(rng, i);
        mpfr_set_d(a, x, MPFR_RNDN);
        mpfr_set_d(b, y, MPFR_RNDN);
        exact(want, a, b);
        double err = UlpError(ours(x, y), want, scratch);
        if (err > e.max || std::isnan(err)) {
          e.max = std::isnan(err) ? Inf : err;
          e.worstA = x;
          e.worstB = y;
        }
        e.sum += err;
        ++e.count;
      }
      mpfr_clears(a, b, want, scratch, static_cast<mpfr_ptr>(nullptr));
      // The constants MPFR keeps for each thread (pi, log 2).
      mpfr_free_cache();
    });
  }
  for (std::thread &t : pool) t.join();
  Errors all;
  for (const Errors &e : part) {
    if (e.max >= all.max) {
      all.max = e.max;
      all.worstA = e.worstA;
      all.worstB = e.worstB;
    }
    all.sum += e.sum;
    all.count += e.count;
  }
  return all;
}

int64_t ArgumentsPerFunction() {
  const char *s = std::getenv("ORVI_ULP_ARGS");
  return s ? std::max<int64_t>(1000, std::atoll(s)) : 1000000;
}

double Uniform(std::mt19937_64 &rng, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(rng);
}

// A double of random sign whose magnitude is spread evenly over the
// exponents lo ... hi.
double LogUniform(std::mt19937_64 &rng, double lo, double hi) {
  double m = std::exp2(Uniform(rng, lo, hi));
  return rng() & 1 ? m : -m;
}

// The doubles at and around k pi/2 for the kernel's angles (k up to 800,
// |angle| up to 1257) and beyond: where the reduction loses most.
double NextToQuadrant(std::mt19937_64 &rng, int64_t kMax) {
  const int64_t k = static_cast<int64_t>(rng() % kMax) + 1;
  const double at = static_cast<double>(k) * 1.5707963267948966;
  const int64_t step = static_cast<int64_t>(rng() % 9) - 4;
  double x = std::bit_cast<double>(std::bit_cast<uint64_t>(at) + step);
  return rng() & 1 ? x : -x;
}

double SinCosArgument(std::mt19937_64 &rng, int64_t i) {
  switch (i % 5) {
    case 0: return Uniform(rng, -1300, 1300);
    case 1: return Uniform(rng, -7, 7);
    case 2: return LogUniform(rng, -1070, 0);
    case 3: return NextToQuadrant(rng, 900);
    default: return NextToQuadrant(rng, 1 << 20);
  }
}

struct Function {
  const char *name;
  Exact exact;
  Ours ours;
  Args args;
};

std::vector<Function> Functions() {
  auto one = [](int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)) {
    return [f](mpfr_t out, const mpfr_t a, const mpfr_t) { f(out, a, MPFR_RNDN); };
  };
  return {
      {"exp", one(mpfr_exp), [](double a, double) { return PolarExp(a); },
       [](std::mt19937_64 &rng, int64_t i) {
         // log(R) times a fraction of a power: down to the subnormal results.
         switch (i % 3) {
           case 0: return std::pair(Uniform(rng, -746, 710), 0.0);
           case 1: return std::pair(Uniform(rng, -2, 2), 0.0);
           default: return std::pair(LogUniform(rng, -1070, 3), 0.0);
         }
       }},
      {"log", one(mpfr_log), [](double a, double) { return PolarLog(a); },
       [](std::mt19937_64 &rng, int64_t i) {
         switch (i % 3) {
           case 0: return std::pair(std::fabs(LogUniform(rng, -1074, 1023.9)), 0.0);
           case 1: return std::pair(Uniform(rng, 0.5, 2), 0.0);
           default: return std::pair(1 + LogUniform(rng, -52, -2), 0.0);
         }
       }},
      {"sin", one(mpfr_sin), [](double a, double) { return PolarSin(a); },
       [](std::mt19937_64 &rng, int64_t i) { return std::pair(SinCosArgument(rng, i), 0.0); }},
      {"cos", one(mpfr_cos), [](double a, double) { return PolarCos(a); },
       [](std::mt19937_64 &rng, int64_t i) { return std::pair(SinCosArgument(rng, i), 0.0); }},
      {"atan", one(mpfr_atan), [](double a, double) { return PolarAtan(a); },
       [](std::mt19937_64 &rng, int64_t i) {
         // The kernel's quotients lie within 100; the breakpoints of the
         // reduction get their own share.
         switch (i % 3) {
           case 0: return std::pair(LogUniform(rng, -1074, 6.65), 0.0);
           case 1: return std::pair(Uniform(rng, -3, 3), 0.0);
           default: return std::pair(LogUniform(rng, -30, 1023), 0.0);
         }
       }},
      {"atan2",
       [](mpfr_t out, const mpfr_t a, const mpfr_t b) { mpfr_atan2(out, a, b, MPFR_RNDN); },
       [](double a, double b) { return PolarAtan2(a, b); },
       [](std::mt19937_64 &rng, int64_t i) {
         // The kernel asks for points within 0.01 of the imaginary axis.
         const double b = LogUniform(rng, -1000, 1000);
         const double a = i % 2 ? b * LogUniform(rng, -60, -6.65) : LogUniform(rng, -1000, 1000);
         return std::pair(a, b);
       }},
  };
}

TEST(PolarMath, WithinOneUlpOfMpfr) {
  const int64_t n = ArgumentsPerFunction();
  std::printf("%-6s %12s %12s %12s  worst at\n", "", "arguments", "max ulp", "mean ulp");
  for (const Function &f : Functions()) {
    Errors e = Measure(f.exact, f.ours, f.args, n);
    std::printf("%-6s %12lld %12.4f %12.6f  (%a, %a)\n", f.name, static_cast<long long>(e.count),
                e.max, e.sum / static_cast<double>(e.count), e.worstA, e.worstB);
    EXPECT_LT(e.max, 1.0) << f.name << " at (" << e.worstA << ", " << e.worstB << ")";
  }
}

// The values the kernel can meet at the edges, to the bit: signed zeros,
// infinities, NaN, the axes of atan2, the ends of exp's range.
TEST(PolarMath, EdgesToTheBit) {
  struct Case {
    const char *what;
    double got, want;
  };
  const double pi = 0x1.921fb54442d18p+1, piD2 = 0x1.921fb54442d18p+0;
  const Case cases[] = {
      {"exp(0)", PolarExp(0), 1},
      {"exp(-0)", PolarExp(-0.0), 1},
      {"exp(inf)", PolarExp(Inf), Inf},
      {"exp(-inf)", PolarExp(-Inf), 0},
      {"exp(710)", PolarExp(710), Inf},
      {"exp(-746)", PolarExp(-746), 0},
      {"exp(-745)", PolarExp(-745), 0x1p-1074},
      {"log(1)", PolarLog(1), 0},
      {"log(0)", PolarLog(0), -Inf},
      {"log(-0)", PolarLog(-0.0), -Inf},
      {"log(inf)", PolarLog(Inf), Inf},
      {"log(2^-1074)", PolarLog(0x1p-1074), -0x1.74385446d71c3p+9},
      {"sin(0)", PolarSin(0), 0},
      {"sin(-0)", PolarSin(-0.0), -0.0},
      {"cos(0)", PolarCos(0), 1},
      {"cos(-0)", PolarCos(-0.0), 1},
      {"atan(0)", PolarAtan(0), 0},
      {"atan(-0)", PolarAtan(-0.0), -0.0},
      {"atan(inf)", PolarAtan(Inf), piD2},
      {"atan(-inf)", PolarAtan(-Inf), -piD2},
      {"atan(1)", PolarAtan(1), 0x1.921fb54442d18p-1},
      {"atan2(0, 1)", PolarAtan2(0, 1), 0},
      {"atan2(-0, 1)", PolarAtan2(-0.0, 1), -0.0},
      {"atan2(0, -1)", PolarAtan2(0, -1), pi},
      {"atan2(-0, -1)", PolarAtan2(-0.0, -1), -pi},
      {"atan2(0, -0)", PolarAtan2(0, -0.0), pi},
      {"atan2(-0, 0)", PolarAtan2(-0.0, 0), -0.0},
      {"atan2(1, 0)", PolarAtan2(1, 0), piD2},
      {"atan2(1, -0)", PolarAtan2(1, -0.0), piD2},
      {"atan2(-1, 0)", PolarAtan2(-1, 0), -piD2},
      {"atan2(1, inf)", PolarAtan2(1, Inf), 0},
      {"atan2(-1, -inf)", PolarAtan2(-1, -Inf), -pi},
      {"atan2(inf, inf)", PolarAtan2(Inf, Inf), 0x1.921fb54442d18p-1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(std::bit_cast<uint64_t>(c.got), std::bit_cast<uint64_t>(c.want))
        << c.what << ": " << c.got << " (" << std::hexfloat << c.got << "), want " << c.want;
  const double nans[] = {PolarExp(Nan), PolarLog(Nan), PolarLog(-1), PolarLog(-Inf), PolarSin(Nan),
                         PolarCos(Inf), PolarSin(-Inf), PolarAtan(Nan), PolarAtan2(Nan, 1),
                         PolarAtan2(1, Nan), PolarAtan2(Nan, 0)};
  for (double v : nans) EXPECT_TRUE(std::isnan(v)) << v;
}

}  // namespace
