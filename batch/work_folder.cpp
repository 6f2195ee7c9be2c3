#include "batch/work_folder.h"

#include <stdlib.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>

namespace {

constexpr const char *kMemoryFolder = "/dev/shm";
// Beyond the image: the parameter file, the console and timing notes.
constexpr uint64_t kSpareBytes = 1 << 20;

// A large image saved to disk is written back and synced for nothing: the
// render reads it once and deletes it.
bool MemoryHasRoom(uint64_t imageBytes) {
  struct statvfs fs {};
  if (access(kMemoryFolder, W_OK | X_OK) != 0 || statvfs(kMemoryFolder, &fs) != 0) return false;
  return uint64_t{fs.f_bavail} * fs.f_frsize >= imageBytes + kSpareBytes;
}

bool MakeIn(const std::filesystem::path &parent, std::string &folder) {
  std::string name = (parent / "orvi-render-XXXXXX").string();
  if (!mkdtemp(name.data())) return false;
  folder = name;
  return true;
}

}  // namespace

bool MakeWorkFolder(uint64_t imageBytes, std::string &folder, std::string &error) {
  const char *chosen = getenv("TMPDIR");
  if (!(chosen && *chosen) && MemoryHasRoom(imageBytes) && MakeIn(kMemoryFolder, folder))
    return true;
  std::error_code failed;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(failed);
  if (!failed && MakeIn(temp, folder)) return true;
  error = "cannot make a work folder in " +
          (failed ? std::string("the temporary folder (TMPDIR)") : temp.string());
  return false;
}
