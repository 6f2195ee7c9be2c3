#include "fractal/instruction_sets.h"

// Each set's kernels, built in its own file with its own instructions; those
// of the scalar row in one_lane.cpp and polar_line.cpp.
extern const SetKernels Sse2Kernels, Avx2Kernels, Avx512Kernels, Avx512YmmKernels;
extern const LaneSet OneLaneSet, OneLaneCyclesSet;
extern const PolarLaneSet OnePolarCyclesSet;

namespace {

// The processor's features by their names in the compiler; none where the
// program is not built for x86.
#if defined(__x86_64__) || defined(__i386__)
#define ORVI_CPU_HAS(feature) __builtin_cpu_supports(feature)
#else
#define ORVI_CPU_HAS(feature) false
#endif

bool Always() { return true; }
bool HasAvx512() {
  return ORVI_CPU_HAS("avx512f") && ORVI_CPU_HAS("avx512vl") && ORVI_CPU_HAS("avx512dq");
}
bool HasAvx2() { return ORVI_CPU_HAS("avx2"); }
#if defined(__EMSCRIPTEN__)
// The SSE2 set is built on WebAssembly's 128-bit vectors, which every browser
// with threads has.
bool HasSse2() { return true; }
#else
bool HasSse2() { return ORVI_CPU_HAS("sse2"); }
#endif

// Of the two AVX-512 rows, the one bench/bench_kernels.cpp found faster comes
// first: on Zen 4 the 512-bit vectors were 1.01-1.25x faster than the 256-bit
// ones on every view of powers 2 and 7 (and 1.15-1.56x faster than AVX2),
// though each of their operations takes two passes of a 256-bit unit. The
// 256-bit row, which shares the 512-bit blocks and polar lanes, is there to be
// measured: with the same check it is never the best. SSE2 has no blocks: its
// lines of short orbits go to the one-lane loop.
const InstructionSet Rows[] = {
    {"avx512", "AVX-512 (8 pixels a vector)", HasAvx512, &Avx512Kernels.lanes,
     &Avx512Kernels.blocks, &Avx512Kernels.polar, &Avx512Kernels.perturb},
    {"avx512ymm", nullptr, HasAvx512, &Avx512YmmKernels.lanes, &Avx512Kernels.blocks,
     &Avx512Kernels.polar, &Avx512Kernels.perturb},
    {"avx2", "AVX2 (4 pixels a vector)", HasAvx2, &Avx2Kernels.lanes, &Avx2Kernels.blocks,
     &Avx2Kernels.polar, &Avx2Kernels.perturb},
    {"sse2", "SSE2 (2 pixels a vector)", HasSse2, &Sse2Kernels.lanes, &OneLaneSet,
     &Sse2Kernels.polar, &Sse2Kernels.perturb},
    {"scalar", "scalar", Always, &OneLaneCyclesSet, &OneLaneCyclesSet, &OnePolarCyclesSet,
     nullptr},
};

}  // namespace

const std::span<const InstructionSet> InstructionSets = Rows;

// A set built without its instructions has no kernels.
bool TargetRuns(KernelTarget target) {
  return target && target->lanes->cycles[0] && target->processorHas();
}

KernelTarget BestTarget() {
  for (const InstructionSet &set : InstructionSets)
    if (TargetRuns(&set)) return &set;
  return ScalarTarget();
}

KernelTarget ScalarTarget() { return &InstructionSets.back(); }

KernelTarget TargetNamed(std::string_view name) {
  for (const InstructionSet &set : InstructionSets)
    if (name == set.name) return &set;
  return nullptr;
}
