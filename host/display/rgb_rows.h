// Rows of colours 0x??RRGGBB in the bytes of a 24-bit surface: every image of
// the default true-colour screen reaches its window through here. Not for the
// program: its include folder is the display layer's.
#pragma once
#include <cstdint>

namespace host {

// n pixels from rgb into p as R, G, B; the top byte of each colour is ignored.
void StoreRgb24Row(uint8_t *p, const uint32_t *rgb, int n);

}  // namespace host
