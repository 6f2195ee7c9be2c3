// Start-up, the main loop and shutdown.
// The host's entry point sets the machine up and calls OrviMain, the program's
// main; it reads no arguments and returns 0.
#pragma once
int OrviMain(int argc, char **argv);
void ErrorDisplay();
