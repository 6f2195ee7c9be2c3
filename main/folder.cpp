// The working folder: --dir and the desktop launcher's --pictures.
#include "main/folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "machine.h"

namespace host {
namespace {

std::string Env(const char *name) {
  const char *value = std::getenv(name);
  return value ? value : "";
}

// XDG_PICTURES_DIR from the user-dirs file: "$HOME/..." or an absolute path in
// double quotes, the only two forms the file may hold.
std::string ConfiguredPictures(const std::string &home) {
  std::string config = Env("XDG_CONFIG_HOME");
  if (config.empty() || config[0] != '/') config = home + "/.config";
  std::ifstream file(config + "/user-dirs.dirs");
  const std::string key = "XDG_PICTURES_DIR=\"";
  for (std::string line; std::getline(file, line);) {
    if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value == "$HOME" || value.rfind("$HOME/", 0) == 0) return home + value.substr(5);
    return value.empty() || value[0] != '/' ? "" : value;
  }
  return "";
}

}  // namespace

bool WritableFolder(const std::string &path, std::string &error) {
  struct stat info;
  if (path.empty() || stat(path.c_str(), &info) != 0) {
    error = "--dir: ";
    if (path.empty() || errno == ENOENT) error += "there is no folder \"" + path + "\"";
    else error += "can't use \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    error = "--dir: \"" + path + "\" is not a folder";
    return false;
  }
  // A file made and removed again, since neither the mode bits (the superuser
  // passes them) nor a writable mount (/proc) alone say whether saves succeed.
  // The kernel's own file systems answer a new file in a folder that is there
  // with "no such file", which would say the folder is missing.
  std::string probe = path + "/.orvi-XXXXXX";
  int file = mkstemp(probe.data());
  if (file < 0) {
    const char *why = errno == ENOENT ? "its file system takes no new files" : std::strerror(errno);
    error = "--dir: can't save in \"" + path + "\": " + why;
    return false;
  }
  close(file);
  unlink(probe.c_str());
  return true;
}

std::string PicturesFolder() {
  std::string home = Env("HOME");
  if (home.empty()) return "";
  std::string unused;
  std::string pictures = ConfiguredPictures(home);
  if (!pictures.empty() && WritableFolder(pictures, unused)) return pictures;
  return WritableFolder(home, unused) ? home : "";
}

bool EnterFolder(const Options &options, std::string &error) {
  std::string folder = options.folder;
  if (folder.empty() && options.pictures) folder = PicturesFolder();
  if (folder.empty() || chdir(folder.c_str()) == 0) return true;
  error = "can't work in \"" + folder + "\": " + std::strerror(errno);
  return false;
}

}  // namespace host
