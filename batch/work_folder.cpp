#include "batch/work_folder.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>

namespace {

constexpr const char *kMemoryFolder = "/dev/shm";
// Beyond the image: the parameter file, the console and timing notes.
constexpr uint64_t kSpareBytes = 1 << 20;
// A folder in use is locked by its render for as long as the render lives: the
// locked descriptor is never closed, and its run of the program shares it.
constexpr const char *kPrefix = "orvi-work-";

// A large image saved to disk is written back and synced for nothing: the
// render reads it once and deletes it.
bool MemoryHasRoom(uint64_t imageBytes) {
  struct statvfs fs {};
  if (access(kMemoryFolder, W_OK | X_OK) != 0 || statvfs(kMemoryFolder, &fs) != 0) return false;
  return uint64_t{fs.f_bavail} * fs.f_frsize >= imageBytes + kSpareBytes;
}

// A render killed outright (SIGKILL, the machine's memory running out) cannot
// remove its folder, and in memory its images would stay until the next boot: the
// next render removes the folders of renders that have ended. Only the user's own,
// and never through a link, for the temporary folders are shared by all.
void RemoveAbandoned(const std::filesystem::path &parent) {
  std::error_code failed;
  for (const auto &entry : std::filesystem::directory_iterator(parent, failed)) {
    if (entry.path().filename().string().rfind(kPrefix, 0) != 0) continue;
    const int fd = open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat info {};
    if (fstat(fd, &info) == 0 && info.st_uid == getuid() && flock(fd, LOCK_EX | LOCK_NB) == 0)
      std::filesystem::remove_all(entry.path(), failed);
    close(fd);
  }
}

// Another render may remove the folder between its making and its lock, as
// one that has ended: then a new one is made. Where the file system has no locks
// the folder is used unlocked, and no render removes it but its own.
bool MakeIn(const std::filesystem::path &parent, std::string &folder) {
  RemoveAbandoned(parent);
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string name = (parent / (std::string(kPrefix) + "XXXXXX")).string();
    if (!mkdtemp(name.data())) return false;
    const int fd = open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      rmdir(name.c_str());
      continue;
    }
    int locked;
    while ((locked = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    struct stat held {}, named {};
    if (locked == 0 && (fstat(fd, &held) != 0 || lstat(name.c_str(), &named) != 0 ||
                        held.st_ino != named.st_ino || held.st_dev != named.st_dev)) {
      close(fd);
      continue;
    }
    folder = name;
    return true;
  }
  return false;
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
