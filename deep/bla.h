// Bilinear approximation: over a block of 2^l iterations starting at
// reference iterate m, the delta goes d -> A d + B dc, as long as |d| < r.
// The radius keeps what the linear map leaves out (the terms of d^2 and
// higher) below a relative BlaEpsilon of the linear term at every iterate of
// the block, which is below the rounding of the step itself; a block never
// passes the end of the reference, nor an iterate of |Z|^2 above a quarter of
// the bound, so no iterate it skips could have escaped.
//
// Level l holds the blocks of 2^l steps that start at m = 1 + i 2^l; the
// tables are built for the frame's largest |dc|. BlaD serves the doubles,
// BlaW the wide deltas of views past double's range.
#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "deep/wide.h"

// The relative bound on what a step of a block leaves out.
constexpr double BlaEpsilon = 0x1p-64;

struct BlaD {
  Cd a, b;
  double r, r2;
};
struct BlaW {
  Cw a, b;
  Cw r, r2;
};
extern std::vector<std::vector<BlaD>> BlaLevelsD;
extern std::vector<std::vector<BlaW>> BlaLevelsW;

// The tables of the current reference orbit (deep/reference.h), for deltas
// of dc up to dcMax; the wide ones only when wide.
void BuildBla(double limit, Cw dcMax, bool wide);
void ClearBla();

// The block to take at iterate m for delta d, or null; its length is
// 2^level, at least 2.
inline bool BlaFits(const BlaD &s, Cd d) { return Norm(d) < s.r2; }
inline bool BlaFits(const BlaW &s, Cw d) { return Less(Norm(d), s.r2); }

template <class S, class C>
inline const S *FindBla(const std::vector<std::vector<S>> &levels, int32_t m, C d, int32_t &level) {
  if (levels.empty()) return nullptr;
  const uint32_t k = static_cast<uint32_t>(m - 1);
  const std::vector<S> &first = levels[0];
  if (k >= first.size() || !BlaFits(first[k], d)) return nullptr;
  // A block's radius is at most its first step's: only after that one fits
  // can a longer block.
  int32_t l = k == 0 ? static_cast<int32_t>(levels.size()) - 1
                     : std::min(std::countr_zero(k), static_cast<int>(levels.size()) - 1);
  for (; l > 0; --l) {
    const std::vector<S> &lev = levels[l];
    const uint32_t i = k >> l;
    if (i < lev.size() && BlaFits(lev[i], d)) break;
  }
  // A block of one step would do the step's work, less exactly.
  if (l == 0) return nullptr;
  level = l;
  return &levels[l][k >> l];
}
