// ByteRun1 packing of one row of bytes.
#pragma once
#include <cstdint>

// Packs rowSize bytes (at least 1) from *source to *dest, advancing both cursors;
// returns the bytes written.
int32_t PackRow(uint8_t **source, uint8_t **dest, int32_t rowSize);
