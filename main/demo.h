// --demo: the built-in demonstration, run headless on the real clock.
#pragma once
#include "machine.h"

namespace host {

// Makes the options those of the demonstration: headless, its own script,
// ending once the script is over.
void UseDemo(Options &options);
// After the run: the files it saved and the computing time after each command.
void PrintDemoReport();

}  // namespace host
