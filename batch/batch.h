// The batch uses of the program: "orvi render" (images and zooms of saved views
// at any size), "orvi --resume" (the explorer in a saved view's window) and
// "orvi gallery" (the example views installed with the program).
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

// orvi gallery [NAME [options]] (argv[1] is "gallery"): without a name, lists
// the example views and returns false with status 0. With NAME and -o, renders
// the view as orvi render does and returns false with its status. Otherwise
// copies the view into the folder NAME here (keeping a Mand.prm already there),
// sets resume to it, takes "gallery NAME" out of argv and returns true: the
// explorer then opens it as --resume does. False with status and a message when
// the gallery or the view cannot be had.
bool TakeGallery(int &argc, char **argv, std::string &resume, int &status);
