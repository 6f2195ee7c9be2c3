// The lanes of the deep engine (deep/): the pixels of a deep view stepped by
// perturbation in doubles, d -> (Z_m + d)^n - Z_m^n + dc, with rebasing and
// the cycle exit, lane by lane exactly as deep/orbit.cpp steps one pixel
// (the same operations in the same order, so the same bits). The engine is
// built by each instruction set's file (perturb_lanes.h); a job names the
// reference orbit and the pixels, so that nothing here depends on deep/.
#pragma once
#include <atomic>
#include <cstdint>


struct PerturbJob {
  // The reference: iterates 0 ... end as re, im pairs.
  const double *z;
  int32_t end;
  // The square of the radius of the blocks of two steps from each iterate
  // 0 ... end (0 where none starts; longer blocks have no larger one); null
  // without blocks. Where a pixel's |d|^2 is below it, block() takes the
  // longest block from iterate m and returns its length.
  const double *blaR2;
  int32_t (*block)(int32_t m, double &re, double &im, double dcRe, double dcIm);
  int32_t maxCnt;
  double limit;
  // The cycle exit, its first save at this count (deep/orbit.h FirstSave).
  bool cycles;
  int32_t firstSave;
  // The pixels: their dc, and where their colour indices go.
  const double *dcRe, *dcIm;
  uint16_t *index;
  int64_t pixels;
  // Handed out a batch at a time; iterations performed, added up by every
  // thread.
  alignas(64) std::atomic<int64_t> next{0};
  alignas(64) std::atomic<int64_t> performed{0};
};
using PerturbKernel = void (*)(PerturbJob &job);

// By power - 2, for the powers 2 ... 7.
struct PerturbLaneSet {
  PerturbKernel power[6];
};
