// Start-up, the main loop and shutdown.
// The host's entry point sets the machine up and calls OrviMain, the program's
// main; it reads no arguments and returns 0.
#pragma once
#include <cstdint>

// orvi --resume: the drawing area's size to take at the start, and the view of
// Mand.prm loaded in place of the click that starts the first image (set before
// OrviMain; 0 x 0: the usual start).
extern int32_t ResumeWidth, ResumeHeight;

int OrviMain(int argc, char **argv);
void ErrorDisplay();
