// The instruction sets the kernels are built for, one row each, best first
// (fractal/instruction_sets.cpp): the processor's check, the integer lanes,
// the kernels for lines of short orbits, the polar lanes and the deep
// engine's lanes. The last row is
// the scalar reference, which every processor runs. A set's operations and the
// kernels built over them are one file (set_sse2.cpp, set_avx2.cpp,
// set_avx512.cpp); a new set is such a file and its row, and the tests, which
// go over the rows, take it up.
#pragma once
#include <span>
#include <string_view>

#include "fractal/lane_sets.h"

struct InstructionSet {
  const char *name;
  // As --version names it; null for a row no processor falls back to.
  const char *shown;
  // Whether this processor runs the set's instructions.
  bool (*processorHas)();
  const LaneSet *lanes;
  // Lines after one whose pixels ended within a few steps.
  const LaneSet *shortOrbits;
  const PolarLaneSet *polar;
  // The deep engine's lanes; null for the scalar row, whose pixels the deep
  // engine's own loop computes.
  const PerturbLaneSet *perturb;
};
extern const std::span<const InstructionSet> InstructionSets;

// Which code computes the lines: a row of the table.
using KernelTarget = const InstructionSet *;
// Whether the set was built and this processor runs it (false for null).
bool TargetRuns(KernelTarget target);
// The first row that runs here.
KernelTarget BestTarget();
KernelTarget ScalarTarget();
// The row of that name, or null.
KernelTarget TargetNamed(std::string_view name);
