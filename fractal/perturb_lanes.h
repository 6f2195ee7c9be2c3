// The deep engine's lanes over an instruction set's operations O (see
// perturb_job.h and set_engines.h). Each lane holds one pixel: its iterate m,
// count and delta (m and the count as doubles, which hold them exactly), in
// registers while the iteration is the vectors' alone, until a lane has
// something of its own to do: escape, take a block of the bilinear
// approximation, save its state for the cycle exit or find it again, reach
// the count. Then the lanes go to arrays, those lanes are served one by one
// as the scalar loop serves its pixel, and a lane whose pixel is done takes
// the next one.
#pragma once
#include <cstdint>

#include "fractal/perturb_job.h"
#include "fractal/perturb_step.h"

// A complex number of vectors, for the step.
template <class O>
struct Vc {
  typename O::D re, im;
};
template <class O>
inline Vc<O> operator+(Vc<O> a, Vc<O> b) {
  return {a.re + b.re, a.im + b.im};
}
template <class O>
inline Vc<O> operator*(Vc<O> a, Vc<O> b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
template <class O>
inline Vc<O> Times(Vc<O> a, double b) {
  return {a.re * O::Set1(b), a.im * O::Set1(b)};
}

template <class O, int N>
struct PerturbLanesOf {
  static constexpr int L = O::Lanes;
  using D = typename O::D;
  static constexpr int64_t Batch = 16;
  // An idle lane's count of saves: never reached.
  static constexpr double NoSave = 1e300;

  struct State {
    alignas(64) double re[L], im[L], dcRe[L], dcIm[L];
    alignas(64) double m[L], count[L], savedM[L], saveAt[L], savedRe[L], savedIm[L];
    int64_t pixel[L];
    int64_t next = 0, last = 0;  // this thread's batch
  };

  static bool TakePixel(PerturbJob &job, State &s, int64_t &p) {
    if (s.next >= s.last) {
      s.next = job.next.fetch_add(Batch, std::memory_order_relaxed);
      s.last = s.next + Batch < job.pixels ? s.next + Batch : job.pixels;
      if (s.next >= s.last) return false;
    }
    p = s.next++;
    return true;
  }

  // Lane i takes the next pixel, or goes idle (pixel -1, an orbit that stays
  // at 0 and does nothing). A count that starts at the maximum never escapes.
  static void Refill(PerturbJob &job, State &s, int i) {
    int64_t p;
    for (;;) {
      if (!TakePixel(job, s, p)) {
        s.pixel[i] = -1;
        s.m[i] = s.count[i] = 0;
        s.re[i] = s.im[i] = s.dcRe[i] = s.dcIm[i] = 0;
        s.savedM[i] = -1;
        s.saveAt[i] = NoSave;
        return;
      }
      if (job.maxCnt > 1) break;
      job.index[p] = 0xFFFF;
    }
    s.pixel[i] = p;
    s.m[i] = 1;
    s.count[i] = 1;
    s.re[i] = s.dcRe[i] = job.dcRe[p];
    s.im[i] = s.dcIm[i] = job.dcIm[p];
    s.savedM[i] = -1;
    s.saveAt[i] = job.firstSave;
  }

  static void Finish(PerturbJob &job, State &s, int i, uint16_t index) {
    job.index[s.pixel[i]] = index;
    Refill(job, s, i);
  }

  // What the lanes of the events do, one by one: finish, save, take a block.
  // Returns the lanes that still take a plain step.
  static int Serve(PerturbJob &job, State &s, int events, int escaped, int hit, int save, int fit,
                   int plain) {
    for (int i = 0; i < L; ++i) {
      if (!(events >> i & 1)) continue;
      if (escaped >> i & 1) {
        Finish(job, s, i, static_cast<uint16_t>(s.count[i]));
        continue;
      }
      if (hit >> i & 1) {
        Finish(job, s, i, 0xFFFF);
        continue;
      }
      if (save >> i & 1) {
        s.savedM[i] = s.m[i];
        s.savedRe[i] = s.re[i];
        s.savedIm[i] = s.im[i];
        s.saveAt[i] = s.count[i] * 2;
      }
      if (fit >> i & 1) {
        const int32_t length =
            job.block(static_cast<int32_t>(s.m[i]), s.re[i], s.im[i], s.dcRe[i], s.dcIm[i]);
        s.m[i] += length;
        s.count[i] += length;
        if (length) plain &= ~(1 << i);
      }
    }
    return plain;
  }

  // The lanes between two events, in registers.
  struct Regs {
    D re, im, dcRe, dcIm, m, count, savedM, saveAt, savedRe, savedIm;
    int live;
  };

  static Regs Load(const State &s) {
    Regs r{O::Load(s.re),     O::Load(s.im),     O::Load(s.dcRe),    O::Load(s.dcIm),
           O::Load(s.m),      O::Load(s.count),  O::Load(s.savedM),  O::Load(s.saveAt),
           O::Load(s.savedRe), O::Load(s.savedIm), 0};
    for (int i = 0; i < L; ++i) r.live |= (s.pixel[i] >= 0) << i;
    return r;
  }

  static void Spill(const Regs &r, State &s) {
    O::Store(s.re, r.re);
    O::Store(s.im, r.im);
    O::Store(s.m, r.m);
    O::Store(s.count, r.count);
    O::Store(s.savedM, r.savedM);
    O::Store(s.saveAt, r.saveAt);
    O::Store(s.savedRe, r.savedRe);
    O::Store(s.savedIm, r.savedIm);
  }

  // One iteration of every lane; false once every lane is idle.
  static bool Iterate(PerturbJob &job, State &s, Regs &r, int64_t &performed) {
    if (!r.live) return false;
    alignas(32) int32_t at[L];
    O::StoreIndices(at, r.m * O::Set1(2));
    D refRe = O::Gather(job.z, at), refIm = O::Gather(job.z + 1, at);
    const D zr = refRe + r.re, zi = refIm + r.im;
    const D zz = zr * zr + zi * zi, dd = r.re * r.re + r.im * r.im;
    const int escaped = O::MoveMask(O::NotLe(zz, O::Set1(job.limit))) & r.live;
    const int ended = O::MoveMask(O::Ge(r.m, O::Set1(job.end)));
    const typename O::M rebase = O::MaskOf((O::MoveMask(O::Lt(zz, dd)) | ended) & ~escaped);
    r.re = O::Select(rebase, zr, r.re);
    r.im = O::Select(rebase, zi, r.im);
    r.m = O::Select(rebase, O::Set1(0), r.m);
    // Z_0 = 0, from where a rebased lane steps.
    refRe = O::Select(rebase, O::Set1(0), refRe);
    refIm = O::Select(rebase, O::Set1(0), refIm);
    int hit = 0, save = 0, fit = 0;
    if (job.cycles) {
      hit = O::MoveMask(O::And(O::Eq(r.m, r.savedM),
                               O::And(O::Eq(r.re, r.savedRe), O::Eq(r.im, r.savedIm)))) &
            r.live & ~escaped;
      save = O::MoveMask(O::Ge(r.count, r.saveAt)) & r.live & ~escaped & ~hit;
    }
    if (job.blaR2) {
      O::StoreIndices(at, r.m);
      fit = O::MoveMask(O::Lt(O::Select(rebase, zz, dd), O::Gather(job.blaR2, at))) & r.live &
            ~escaped & ~hit;
    }
    int plain = r.live & ~escaped & ~hit;
    performed += __builtin_popcount(plain);
    if (const int events = escaped | hit | save | fit) {
      Spill(r, s);
      plain = Serve(job, s, events, escaped, hit, save, fit, plain);
      r = Load(s);
    }
    if (plain) {
      const Vc<O> d = PerturbStep<N>(Vc<O>{refRe, refIm}, Vc<O>{r.re, r.im}, Vc<O>{r.dcRe, r.dcIm});
      const typename O::M step = O::MaskOf(plain);
      r.re = O::Select(step, d.re, r.re);
      r.im = O::Select(step, d.im, r.im);
      const D one = O::Select(step, O::Set1(1), O::Set1(0));
      r.m = r.m + one;
      r.count = r.count + one;
    }
    if (const int over = O::MoveMask(O::Ge(r.count, O::Set1(job.maxCnt))) & r.live) {
      Spill(r, s);
      for (int i = 0; i < L; ++i)
        if (over >> i & 1) Finish(job, s, i, 0xFFFF);
      r = Load(s);
    }
    return true;
  }

  // Two sets of lanes side by side: the steps of one fill the other's wait
  // for its loads and products.
  static void Run(PerturbJob &job) {
    State s[2];
    Regs r[2];
    for (int k = 0; k < 2; ++k) {
      for (int i = 0; i < L; ++i) Refill(job, s[k], i);
      r[k] = Load(s[k]);
    }
    int64_t performed = 0;
    bool first = true, second = true;
    while (first || second) {
      if (first) first = Iterate(job, s[0], r[0], performed);
      if (second) second = Iterate(job, s[1], r[1], performed);
    }
    job.performed.fetch_add(performed, std::memory_order_relaxed);
  }
};

template <class O>
constexpr PerturbLaneSet PerturbLanes() {
  return {{PerturbLanesOf<O, 2>::Run, PerturbLanesOf<O, 3>::Run, PerturbLanesOf<O, 4>::Run,
           PerturbLanesOf<O, 5>::Run, PerturbLanesOf<O, 6>::Run, PerturbLanesOf<O, 7>::Run}};
}
