// The view held deep beside Mand.prm. Past the precision of doubles Save Parm
// also writes "Mand.deep", a small text file: a line that names it, the 48
// bytes of the Mand.prm saved with it (in hexadecimal) and the view held deep
// (deep/view.h, exact). Load Parm takes the deep view from it only when those
// bytes are the very ones it has just read: a Mand.deep of an earlier save, or
// one beside a Mand.prm replaced since, is never taken. Mand.prm itself stays
// its 48 bytes of the nearest doubles.
#pragma once
#include <cstdint>

// After Mand.prm's bytes were saved.
void SaveDeepParm(const uint8_t *prm, int32_t size);
// After Mand.prm's bytes were read and their view taken.
void LoadDeepParm(const uint8_t *prm, int32_t size);
