// The view held deep beside Mand.prm. Past the precision of doubles Save Parm
// also writes "Mand.deep", a small text file: a line that names it, the 48
// bytes of the Mand.prm saved with it (in hexadecimal) and the view held deep
// (deep/view.h, exact). Load Parm takes the deep view from it only when those
// bytes are the very ones it has just read: a Mand.deep of an earlier save, or
// one beside a Mand.prm replaced since, is never taken. Mand.prm itself stays
// its 48 bytes of the nearest doubles.
#pragma once
#include <cstdint>
#include <string>

// The view held deep (deep/view.h's text) that the file at path keeps for the
// parameter file's bytes prm; empty when there is no such file or it is of
// another save, and also with a reason in why when it is none or damaged.
std::string DeepParmView(const char *path, const uint8_t *prm, int32_t size, std::string &why);
// After Mand.prm's bytes were saved.
void SaveDeepParm(const uint8_t *prm, int32_t size);
// Load Parm: the view held deep in Mand.deep for Mand.prm's bytes, as
// DeepParmView; then, once their view is taken, keeps it for the doubles (or
// says why the view is Mand.prm's alone).
std::string DeepParmBeside(const uint8_t *prm, int32_t size, std::string &why);
void TakeDeepParm(const std::string &view, const std::string &why);
