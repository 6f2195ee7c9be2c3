// The browser build has no MPFR, and so no deep engine: its views stay with
// the doubles, as they were before the deep path, and the view held deep is
// nothing but the doubles.
#include "core/deep_line.h"
#include "deep/view.h"

LineKernel DeepLineKernel() { return nullptr; }

void DeepViewFromDoubles(double, double, double) {}
void DeepViewMap(double, double, double, double, double) {}
void DeepViewSave() {}
void DeepViewRestore() {}
std::string DeepViewText() { return {}; }
bool DeepViewFromText(const std::string &) { return false; }
void DeepViewCentre(double, double, std::string &, std::string &, std::string &) {}
uint64_t DeepViewGeneration() { return 0; }
