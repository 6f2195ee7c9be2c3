// The engines an instruction set's file builds over its operations O: the
// integer lanes (vector_lanes.h), the lock-step blocks (vector_blocks.h) and
// the polar lanes (polar_lane_engine.h) and the deep engine's lanes
// (perturb_lanes.h). Included after the file's
// `#pragma GCC target` (see set_build.h), so that every instance is built
// with the set's instructions.
//
// O provides the types D (a vector of doubles; +, -, * and / by the
// operators) and M (a mask of its lanes), Lanes, Vectors(power) (the vectors
// in flight of the integer lanes with the cycle test and of the blocks), and
//   Set1, Load (aligned), LoadU, Store, Gather(base, columns), StoreIndices
//   (whole doubles as int32 indices, for Gather)
//   Select(m, a, b), MoveMask(m), MaskOf(bits), And, Or
//   Lt, Gt, Le, Ge, Eq (false for NaN), NotLe, Ne (true for NaN), SameBits
//   SignSet, BitAnd, BitOr, BitXor, AddBits, Shl, Shr, Sqrt (polar_math.h)
// of which each engine uses its own part.
#pragma once
#include "fractal/lane_sets.h"
#include "fractal/perturb_lanes.h"
#include "fractal/polar_lane_engine.h"
#include "fractal/polar_wide.h"
#include "fractal/vector_blocks.h"
#include "fractal/vector_lanes.h"

template <class O>
constexpr LaneSet IntegerLanes() {
  return LaneSetOf<LanesOf<O>::template Run>();
}

template <class O>
constexpr LaneSet IntegerBlocks() {
  return LaneSetOf<BlocksOf<O>::template Run>();
}

// Two vectors side by side: faster than one on every set (bench/, the polar
// views).
template <class O>
constexpr PolarLaneSet PolarLanes() {
  using Wide = WideOps<O, 2>;
  return {RunPolarLanes<Wide, false>, RunPolarLanes<Wide, true>};
}
