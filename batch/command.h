// The command line of "orvi render".
#pragma once
#include <string>

struct RenderJob {
  std::string input = "Mand.prm";
  std::string endInput;       // --to: the zoom's end view
  std::string output;         // -o
  std::string video;          // --video
  // --centre RE IM --magnification M: the view, in place of a file's
  std::string centreRe, centreIm, magnification;
  int width = 0, height = 0;  // --size; 0: the source's own (a PNG's)
  int supersample = 0;        // 0: the source's own, else 1
  int palette = -1;           // -1: the source's own, else 0
  int count = 0;              // 0: the view's own
  int power = 0;              // --power: its integer part (0: the view's own power)
  double powerF = 0;          // and its fraction
  std::string colouring;      // --colouring: "smooth" or "table"; empty: the view's
  int depth = 0;              // 0: the source's own, else 24
  int frames = 0;             // 0: one image
  int first = -1, last = -1;  // --frames A:B
  double fps = 25;
  bool quiet = false;
};

// The longest side of an image.
constexpr int kMostSide = 65536;

// False with a message on a bad command line; help is set by --help.
bool ParseRenderArgs(int argc, char **argv, RenderJob &job, bool &help, std::string &error);
const char *RenderHelp();
