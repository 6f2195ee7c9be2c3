// --version. Built into the executable alone, beside the entry point: it asks the
// render driver which kernels run here, which the host library must not depend on.
#include "main/version.h"

#include "fractal/dispatch.h"

namespace host {
namespace {

const char *TargetName(KernelTarget target) {
  switch (target) {
    case KernelTarget::Avx512:
      return "AVX-512 (8 pixels a vector)";
    case KernelTarget::Avx512Ymm:
      return "AVX-512 in 256-bit vectors (4 pixels a vector)";
    case KernelTarget::Avx2:
      return "AVX2 (4 pixels a vector)";
    case KernelTarget::Sse2:
      return "SSE2 (2 pixels a vector)";
    case KernelTarget::Scalar:
      break;
  }
  return "scalar";
}

}  // namespace

std::string VersionText() {
  std::string text = "orvi " ORVI_VERSION "\nBuild type: " ORVI_BUILD_TYPE "\n";
  text += std::string("Kernels on this processor: ") + TargetName(BestTarget());
  for (KernelTarget other : {KernelTarget::Avx2, KernelTarget::Sse2, KernelTarget::Scalar})
    if (other != BestTarget() && TargetRuns(other))
      text += std::string(", else ") + TargetName(other);
  return text + "\n";
}

}  // namespace host
