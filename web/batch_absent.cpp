// The browser build has no batch renders: a page starts no child processes and
// has no libpng. The explorer's entry point still asks, so the answers are here:
// orvi render and orvi gallery are refused, --help names neither, and --resume
// is never taken.
#include <cstdio>

#include "batch/batch.h"

int RenderMain(int, char **) {
  std::fputs("orvi: orvi render is not part of the browser build\n", stderr);
  return 2;
}

const char *BatchHelp() { return ""; }

bool TakeGallery(int &, char **, std::string &, int &status) {
  std::fputs("orvi: orvi gallery is not part of the browser build\n", stderr);
  status = 2;
  return false;
}

bool TakeResume(int &, char **, std::string &) { return false; }

bool ResumeView(const std::string &, host::Options &, std::string &) { return false; }
