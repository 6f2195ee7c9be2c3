// Command dispatch: the between-line check, the idle loop and the Project-menu
// handler.
#pragma once
#include <cstdint>

void FullCheck();
// The between-line check: the probe, then FullCheck and the handlers; true when
// the image is to be abandoned (MenVal then holds CodeQuit or CodeRedraw).
bool LineCheck();
void Status();
void OrviMen();
