// The browser build has no MPFR, and so no deep engine: its views stay with
// the doubles, as they were before the deep path, and no view is held deep.
#include "core/deep_line.h"
#include "deep/view.h"

LineKernel DeepLineKernel() { return nullptr; }

void DeepViewMapped(const DoublesView &, double, double, double, double, double,
                    const DoublesView &) {}
std::string DeepViewText(const DoublesView &) { return {}; }
bool DeepViewKeep(const std::string &, const DoublesView &) { return false; }
bool DeepViewKeepCentre(const std::string &, const std::string &, const std::string &, double,
                        double, double, const DoublesView &) {
  return false;
}
void DeepViewDrop(const DoublesView &) {}
void DeepViewCentre(const DoublesView &, double, double, std::string &, std::string &,
                    std::string &) {}
uint64_t DeepViewGeneration() { return 0; }
