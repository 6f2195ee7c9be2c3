// Which lanes compute the polar lines under a target.
#include "fractal/polar_lanes.h"

namespace {

// Narrows only the Avx2 target; Avx512PolarRuns ignores it and still reports what could run.
bool Avx512Allowed = true;

}  // namespace

bool Avx512PolarRuns() {
#if defined(__x86_64__) || defined(__i386__)
  // All three features are required because the AVX-512 code is built with all three enabled.
  return Avx512PolarKernels[0] && __builtin_cpu_supports("avx512f") &&
         __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512vl");
#else
  return false;
#endif
}

void UseAvx512Polar(bool use) { Avx512Allowed = use; }

PolarLaneKernel PolarLanesFor(KernelTarget target, bool cycles) {
  switch (target) {
    case KernelTarget::Scalar:
      return nullptr;
    case KernelTarget::Sse2:
      // The bool is the index: false picks entry 0, true entry 1.
      return Sse2PolarKernels[cycles];
    case KernelTarget::Avx2:
      if (Avx512Allowed && Avx512PolarRuns()) return Avx512PolarKernels[cycles];
      return Avx2PolarKernels[cycles];
  }
  // Reached only by a value outside the three cases.
  return nullptr;
}
