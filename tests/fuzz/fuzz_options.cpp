// The host's command line on arbitrary arguments (the input split at NUL bytes).
// A refusal is one line that names the trouble; accepted options are all within
// the ranges the usage text gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "machine.h"

#include "main/options.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool ValidDepth(int depth) {
  return (depth >= 4 && depth <= 8) || depth == 15 || depth == 16 || depth == 24 || depth == 32;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::vector<std::string> words = {"orvi"};
  std::string word;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  words.push_back(word);
  std::vector<char *> argv;
  for (std::string &w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  host::Options options;
  bool help = false;
  std::string error;
  const bool parsed =
      host::ParseOptions(static_cast<int>(words.size()), argv.data(), options, help, error);
  if (!parsed) {
    Require(!error.empty() && error.find('\n') == std::string::npos);
    return 0;
  }
  Require(options.screenWidth >= 320 && options.screenWidth <= 16384);
  Require(options.screenHeight >= 200 && options.screenHeight <= 16384);
  Require(ValidDepth(options.screenDepth));
  Require(options.scale >= 1 && options.scale <= 8);
  Require(options.failAllocAt >= 0);
  Require(!(options.demo && !options.scriptFile.empty()));
  return 0;
}
