// orvi --resume: the explorer opens with its drawing area at the size the view
// was saved from (as far as the screen allows) and Load Parm's view in place of
// the first click; then the user is in charge.
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "machine.h"

#include "batch/batch.h"
#include "batch/source.h"
#include "core/startup.h"

const char *BatchHelp() {
  return "  --resume [Mand.prm]  open the explorer with the drawing window at the size the\n"
         "                       view was saved from, and load it (in the file's folder)\n"
         "orvi render VIEW -o FILE [options] draws saved views at any size and zooms\n"
         "from one view to another: orvi render --help\n"
         "orvi gallery lists the example views installed with the program; orvi gallery\n"
         "NAME opens one in the explorer, orvi gallery NAME -o FILE.png renders it\n";
}

bool TakeResume(int &argc, char **argv, std::string &file) {
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--resume") != 0) continue;
    int taken = 1;
    file = "Mand.prm";
    if (i + 1 < argc && argv[i + 1][0] != '-') {
      file = argv[i + 1];
      taken = 2;
    }
    for (int j = i; j + taken <= argc; j++) argv[j] = argv[j + taken];
    argc -= taken;
    return true;
  }
  return false;
}

bool ResumeView(const std::string &file, host::Options &options, std::string &error) {
  if (options.demo || !options.scriptFile.empty()) {
    error = "--resume runs its own start: leave out --demo and --script";
    return false;
  }
  // Load Parm reads Mand.prm of the current folder: the explorer runs in the
  // view's folder, where its saves then go too.
  std::filesystem::path path(file);
  if (path.filename() != "Mand.prm") {
    error = "--resume takes a file named Mand.prm (Load Parm reads that name), not " + file;
    return false;
  }
  Source source;
  std::string why;
  if (!ReadSource(file, source, why)) {
    error = "cannot resume: " + why;
    return false;
  }
  if (path.has_parent_path() && chdir(path.parent_path().c_str()) != 0) {
    error = "cannot go to the folder of " + file;
    return false;
  }
  // The window was 2 HWidth or 2 HWidth + 1 pixels wide: the wider shows all of it.
  ResumeWidth = static_cast<int32_t>(2 * source.frame.centreX) + 1;
  ResumeHeight = static_cast<int32_t>(2 * source.frame.centreY) + 1;
  return true;
}
