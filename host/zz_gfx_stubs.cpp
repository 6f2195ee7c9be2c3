// Temporary: stand-ins for the machine and screen sides until they land in main.
// Weak, so that the real definitions take their place.
#include <cstdio>

#include "host/internal.h"
#include "host/surface.h"

namespace host {

__attribute__((weak)) bool TakeMemory(uint32_t, uint32_t) { return true; }
__attribute__((weak)) void ReleaseMemory(uint32_t, uint32_t) {}
__attribute__((weak)) void ReportFault(const std::string &text) { std::fprintf(stderr, "orvi: %s\n", text.c_str()); }
__attribute__((weak)) void LayerDamaged(Layer *, int, int, int, int) {}
__attribute__((weak)) void ScreenAccess(bool) {}
__attribute__((weak)) BitMap *ScreenBitMap() { return nullptr; }
__attribute__((weak)) int ScreenWidth() { return 0; }
__attribute__((weak)) int ScreenHeight() { return 0; }

}  // namespace host
