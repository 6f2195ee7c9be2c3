// orvi --resume: the explorer opens, its drawing window takes the size the view
// was saved from (as far as the screen allows) and Load Parm brings the view
// back; then the user is in charge.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "machine.h"

#include "batch/batch.h"
#include "batch/frame.h"
#include "batch/run.h"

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
  std::ifstream in(path, std::ios::binary);
  uint8_t bytes[49] = {};
  in.read(reinterpret_cast<char *>(bytes), sizeof bytes);
  Frame frame;
  std::string why;
  if (!in.is_open())
    why = "it cannot be read";
  else if (in.gcount() != 48)
    why = "it is not a parameter file of 48 bytes";
  else
    FrameFromPrm(bytes, frame, why);
  if (!why.empty()) {
    error = "cannot resume " + file + ": " + why;
    return false;
  }
  if (path.has_parent_path() && chdir(path.parent_path().c_str()) != 0) {
    error = "cannot go to the folder of " + file;
    return false;
  }
  const int width =
      std::min(static_cast<int>(2 * frame.centreX) + 1 + kBorderWidth, options.screenWidth);
  const int height =
      std::min(static_cast<int>(2 * frame.centreY) + 1 + kBorderHeight, options.screenHeight);
  options.scriptText = "wait 10\nclick 172 200\nwait 10\nresize " + std::to_string(width) + " " +
                       std::to_string(height) + "\nwait 10\nmenu 0 5\n";
  return true;
}
