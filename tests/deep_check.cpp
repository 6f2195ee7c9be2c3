// deep_check: renders of deep views against brute force in MPFR, for
// checks longer than the test suite's (scripts/deep_movie.sh). Each PNG's
// view is taken from its text chunks; every row, or every N-th, is
// computed by brute force at two precisions.
//   deep_check [--every N] [--least SHARE] FILE.png...
// Prints a line for each file; fails when one cannot be checked, leaves more
// than 1 % of its pixels unsettled or has fewer than SHARE (default 0.995)
// of the settled ones with brute force's colour.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/deep_png_check.h"

int main(int argc, char **argv) {
  int32_t every = 1;
  double least = 0.995;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--every" || arg == "--least") && i + 1 < argc) {
      (arg == "--every" ? every = std::atoi(argv[++i]) : least = std::atof(argv[++i]));
    } else if (arg.size() > 4 && arg.substr(arg.size() - 4) == ".png") {
      files.push_back(arg);
    } else {
      std::fprintf(stderr, "usage: deep_check [--every N] [--least SHARE] FILE.png...\n");
      return 2;
    }
  }
  if (every < 1 || files.empty()) {
    std::fprintf(stderr, "usage: deep_check [--every N] [--least SHARE] FILE.png...\n");
    return 2;
  }
  const std::vector<uint32_t> colours = CountColours();
  if (colours.size() != 65536) {
    std::fprintf(stderr, "deep_check: the program's colours could not be had\n");
    return 1;
  }
  bool good = true;
  for (const std::string &file : files) {
    const PngAgreement a = AgreeWithBrute(file, colours.data(), every);
    if (!a.problem.empty()) {
      std::printf("%s\n", a.problem.c_str());
      good = false;
      continue;
    }
    const bool fine = a.Share() >= least && a.settled * 100 >= a.checked * 99;
    std::printf(
        "%s: %s px/unit: %.2f %% of %zu settled pixels with brute force's colour "
        "(%zu unsettled)%s\n",
        file.c_str(), ShortMagnification(a.view).c_str(), 100 * a.Share(), a.settled,
        a.checked - a.settled, fine ? "" : "  FAILED");
    good = good && fine;
  }
  return good ? 0 : 1;
}
