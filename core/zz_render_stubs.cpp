// TEMPORARY: stand-ins until the input, palette and display code is in main; delete then.
// Weak, so that the real definitions take their place as soon as they link.
#include "core/input.h"
#include "display/windows.h"
#include "palette/palette.h"

__attribute__((weak)) bool LineCheck() { return false; }
__attribute__((weak)) uint32_t NumColors;
__attribute__((weak)) int32_t BPP;
__attribute__((weak)) uint32_t *ColorTable32;
__attribute__((weak)) Window *IntWindow;
__attribute__((weak)) Window *InfoWindow;
__attribute__((weak)) RastPort *WBRast;
__attribute__((weak)) int16_t TFHeight;
