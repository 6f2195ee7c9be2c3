// --version. Built into the executable alone, beside the entry point: it asks the
// render driver which kernels run here, which the host library must not depend on.
#include "main/version.h"

#include "fractal/dispatch.h"

namespace host {

std::string VersionText() {
  std::string text = "orvi " ORVI_VERSION "\nBuild type: " ORVI_BUILD_TYPE "\n";
  const KernelTarget best = BestTarget();
  text += std::string("Kernels on this processor: ") + best->shown;
  // The rows after the best are those it falls back to.
  for (const InstructionSet &other : InstructionSets)
    if (&other > best && other.shown && TargetRuns(&other))
      text += std::string(", else ") + other.shown;
  return text + "\n";
}

}  // namespace host
