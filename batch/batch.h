// The batch uses of the program: "orvi render" (images and zooms of saved views
// at any size) and "orvi --resume" (the explorer in a saved view's window).
#pragma once
#include <string>

namespace host {
struct Options;
}

// orvi render ARGS (argv[0] is "render"); the process's exit status.
int RenderMain(int argc, char **argv);
// The lines of "orvi --help" that tell of --resume and of orvi render.
const char *BatchHelp();

// Takes "--resume [FILE]" out of argv; true when it was there.
bool TakeResume(int &argc, char **argv, std::string &file);
// Sets options up to resume the view of file; false with a message.
bool ResumeView(const std::string &file, host::Options &options, std::string &error);
