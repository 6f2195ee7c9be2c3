// ByteRun1 packing of one row of bytes.
#pragma once
#include <cstdint>

// The packer serves one row at a time from program-wide storage; it is not
// reentrant. At most 254 pending bytes are ever in use.
extern uint8_t PackBuf[256];  // row bytes not yet written out
extern int16_t PackCount;     // bytes in PackBuf
extern int16_t RunStart;      // index in PackBuf of the current stretch of equal bytes
extern uint16_t PackMode;     // PackLiteral or PackRepeat
extern uint8_t PrevByte;
extern int32_t OutCount;      // bytes written for the current row
constexpr uint16_t PackLiteral = 0;
constexpr uint16_t PackRepeat = 1;

// The longest packed form of a row of rowSize bytes: literal runs of 128 and a
// shorter last one.
constexpr int32_t PackedRowBound(int32_t rowSize) { return rowSize + (rowSize + 127) / 128; }

// Packs rowSize bytes (at least 1) from *source to *dest, advancing both cursors;
// returns the bytes written (at least 2). A rowSize below 1 packs nothing and
// returns 0 with both cursors unchanged.
int32_t PackRow(uint8_t **source, uint8_t **dest, int32_t rowSize);
