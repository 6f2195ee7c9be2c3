// --pictures on arbitrary user-dirs.dirs files: the folder chosen is the one
// the file names (as "$HOME/..." or an absolute path in double quotes) when
// that is a folder the program can save in, else the home folder; never a
// folder the file does not name, and the check leaves nothing behind. The
// home folder holds a pictures folder, a file, a locked folder and a link, for
// the file to name.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "main/folder.h"

namespace {

namespace fs = std::filesystem;
std::string home;

void Require(bool condition, const char *what) {
  if (condition) return;
  std::fprintf(stderr, "fuzz_pictures: %s\n", what);
  std::abort();
}

int Entries(const fs::path &folder) {
  int n = 0;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  char folder[] = "/tmp/orvi-fuzz-pictures-XXXXXX";
  Require(mkdtemp(folder) != nullptr, "scratch folder");
  home = folder;
  fs::create_directories(home + "/.config");
  fs::create_directories(home + "/Bilder/Urlaub");
  fs::create_directory(home + "/locked");
  fs::permissions(home + "/locked", fs::perms(0555));
  std::FILE *file = std::fopen((home + "/file").c_str(), "w");
  Require(file && std::fclose(file) == 0, "a file in home");
  fs::create_symlink(home + "/Bilder", home + "/link");
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size > 4096) return 0;
  std::FILE *file = std::fopen((home + "/.config/user-dirs.dirs").c_str(), "wb");
  Require(file && std::fwrite(data, 1, size, file) == size && std::fclose(file) == 0, "user-dirs.dirs");
  const int before = Entries(home);
  const std::string chosen = host::PicturesFolder();
  Require(Entries(home) == before, "the check left something behind");
  if (chosen == home) return 0;
  const std::string text(reinterpret_cast<const char *>(data), size);
  const std::string named = chosen.rfind(home + "/", 0) == 0 ? chosen.substr(home.size()) : chosen;
  Require(text.find("\"" + chosen + "\"") != std::string::npos ||
              text.find("\"$HOME" + named + "\"") != std::string::npos,
          "a folder the file does not name");
  std::string unused;
  Require(host::WritableFolder(chosen, unused), "a folder the program cannot save in");
  return 0;
}
