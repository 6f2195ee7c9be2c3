#include "deep/orbit.h"

#include <cmath>
#include <type_traits>
#include <vector>

#include "deep/bla.h"
#include "deep/reference.h"
#include "fractal/perturb_step.h"

int64_t OrbitWideBelow = -960;
OrbitRules Orbit{};

namespace {

constexpr uint16_t Never = 0xFFFF;

bool Same(Cd a, Cd b) { return a.re == b.re && a.im == b.im; }
bool Same(Cw a, Cw b) { return a.re == b.re && a.im == b.im && a.e == b.e; }
bool Rebase(double zz, Cd d) { return zz < Norm(d); }
bool Rebase(Cw zz, Cw d) { return Less(zz, Norm(d)); }
double BoundValue(double zz) { return zz; }
double BoundValue(Cw zz) { return NarrowReal(zz); }

// The pixel's state between two iterations, in one of the two kinds of
// delta, and the state saved for the cycle exit.
struct Pixel {
  int32_t m = 1, count = 1;
  bool wide = false;
  Cd d{}, dcD{};
  Cw w{}, dcW{};
  int32_t savedM = -1, saveAt = FirstSave;
  bool savedWide = false;
  Cd savedD{};
  Cw savedW{};
};

// The reference in one kind of number: its iterates, end and blocks.
template <class C, class S>
struct Ref {
  const C *z;
  int32_t end;
  const std::vector<std::vector<S>> *bla;
};

inline Cd &DeltaOf(Pixel &p, Cd) { return p.d; }
inline Cw &DeltaOf(Pixel &p, Cw) { return p.w; }
inline Cd DcOf(const Pixel &p, Cd) { return p.dcD; }
inline Cw DcOf(const Pixel &p, Cw) { return p.dcW; }

// Whether the state came back to the saved one (then the pixel never
// escapes); saves it at counts FirstSave, 2 FirstSave, 4 FirstSave, ...
template <class C>
bool Repeats(Pixel &p, C d) {
  if (p.m == p.savedM && p.wide == p.savedWide) {
    if constexpr (std::is_same_v<C, Cd>) {
      if (Same(p.savedD, d)) return true;
    } else {
      if (Same(p.savedW, d)) return true;
    }
  }
  if (p.count >= p.saveAt) {
    p.savedM = p.m;
    p.savedWide = p.wide;
    if constexpr (std::is_same_v<C, Cd>) p.savedD = d;
    else p.savedW = d;
    p.saveAt = p.count * 2;
  }
  return false;
}

// One iteration in the pixel's kind of delta: 1 when it escaped (its count
// is the index), -1 when it repeats, else 0.
template <int N, class C, class S, bool Bla, bool Cycles>
inline int Iterate(Pixel &p, const Ref<C, S> &ref, int64_t &steps) {
  C &d = DeltaOf(p, C{});
  const C z = ref.z[p.m] + d;
  const auto zz = Norm(z);
  if (!(BoundValue(zz) <= Orbit.limit)) return 1;
  if (p.m >= ref.end || Rebase(zz, d)) {
    d = z;
    p.m = 0;
  }
  if constexpr (Cycles)
    if (Repeats(p, d)) return -1;
  ++steps;
  if constexpr (Bla) {
    int32_t level = 0;
    if (p.m > 0)
      if (const S *s = FindBla(*ref.bla, p.m, d, level)) {
        d = s->a * d + s->b * DcOf(p, C{});
        p.m += 1 << level;
        p.count += 1 << level;
        return 0;
      }
  }
  d = PerturbStep<N>(ref.z[p.m], d, DcOf(p, C{}));
  ++p.m;
  ++p.count;
  return 0;
}

Ref<Cd, BlaD> DoubleRef() { return {RefZ.data(), RefEnd, &BlaLevelsD}; }
Ref<Cw, BlaW> WideRef() { return {RefWideZ.data(), RefWideEnd, &BlaLevelsW}; }

// The delta moves to the other kind where its size says so; a delta can
// leave the wide kind only while the doubles' reference goes on.
void ChooseKind(Pixel &p) {
  if (p.wide) {
    if (p.w.e >= OrbitWideBelow && p.m < RefEnd) {
      p.d = Narrow(p.w);
      p.wide = false;
    }
  } else if (ExponentOf(std::fmax(std::fabs(p.d.re), std::fabs(p.d.im))) < OrbitWideBelow) {
    p.w = Wide(p.d);
    p.wide = true;
  }
}

template <int N, bool Wide, bool Bla, bool Cycles>
uint16_t Escape(Cw dc, int64_t &steps) {
  Pixel p;
  p.dcW = dc;
  p.dcD = Narrow(dc);
  p.d = p.dcD;
  p.w = dc;
  const Ref<Cd, BlaD> doubles = DoubleRef();
  const Ref<Cw, BlaW> wides = WideRef();
  if constexpr (Wide) {
    p.wide = true;
    ChooseKind(p);
  }
  const int32_t maxCnt = Orbit.maxCnt;
  while (p.count < maxCnt) {
    int result;
    if (!Wide || !p.wide) {
      result = Iterate<N, Cd, BlaD, Bla, Cycles>(p, doubles, steps);
    } else {
      result = Iterate<N, Cw, BlaW, Bla, Cycles>(p, wides, steps);
    }
    if (result > 0) return static_cast<uint16_t>(p.count);
    if (result < 0) return Never;
    if constexpr (Wide) ChooseKind(p);
  }
  return Never;
}

// The kernels of one power: [wide][bla][cycles].
struct PowerKernels {
  OrbitKernel k[2][2][2];
};

template <int N>
constexpr PowerKernels KernelsOf() {
  return {{{{Escape<N, false, false, false>, Escape<N, false, false, true>},
            {Escape<N, false, true, false>, Escape<N, false, true, true>}},
           {{Escape<N, true, false, false>, Escape<N, true, false, true>},
            {Escape<N, true, true, false>, Escape<N, true, true, true>}}}};
}

const PowerKernels Kernels[6] = {KernelsOf<2>(), KernelsOf<3>(), KernelsOf<4>(),
                                 KernelsOf<5>(), KernelsOf<6>(), KernelsOf<7>()};

}  // namespace

int32_t TakeBlock(int32_t m, double &re, double &im, double dcRe, double dcIm) {
  int32_t level = 0;
  Cd d{re, im};
  const BlaD *s = FindBla(BlaLevelsD, m, d, level);
  if (!s) return 0;
  d = s->a * d + s->b * Cd{dcRe, dcIm};
  re = d.re;
  im = d.im;
  return 1 << level;
}

OrbitKernel OrbitKernelFor(int32_t power) {
  return Kernels[power - 2].k[Orbit.wide][Orbit.bla][Orbit.cycles];
}
