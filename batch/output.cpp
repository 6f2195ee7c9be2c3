/*
 * Puts finished files in place through one shared routine, WriteWhole. It makes a temporary file,
 * lets a callback fill it, forces it to disk, closes it, asks ready and renames it; its failure
 * returns after the file is made also remove it. WritePngFile and CopyFileTo differ only in the
 * callback they pass.
 */
#include "batch/output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <new>

namespace {

std::string Why(const std::string &path, int code) {
  return "cannot write " + path + ": " + std::strerror(code);
}

// Writes through fill into a fresh file beside path, then renames it over path
// once ready agrees.
bool WriteWhole(const std::string &path,
                const std::function<bool(std::FILE *, std::string &)> &fill,
                const Ready &ready, std::string &error) {
  // The file lies in the target's own folder because rename cannot cross file systems. mkstemp
  // replaces the X's in place, so fresh then holds the real name.
  std::string fresh = path + ".partial-XXXXXX";
  int fd = mkstemp(fresh.data());
  if (fd < 0) {
    error = Why(path, errno);
    return false;
  }
  // A fresh file is private to its maker; the output gets the mode any new file gets.
  const mode_t mask = umask(0);
  // The mask can only be read by setting it, so the old one goes straight back. A mask of 022
  // gives mode 0644.
  umask(mask);
  std::FILE *file = fchmod(fd, 0666 & ~mask) == 0 ? fdopen(fd, "wb") : nullptr;
  if (!file) {
    error = Why(path, errno);
    close(fd);
    unlink(fresh.c_str());
    return false;
  }
  std::string reason;
  bool filled = false;
  try {
    filled = fill(file, reason);
  } catch (const std::bad_alloc &) {
    reason = "out of memory";
  }
  errno = 0;
  // The data is on disk before the rename, so that a crash cannot leave the target's name on an
  // incomplete file.
  bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  int code = errno;
  bool closed = std::fclose(file) == 0;
  // Asked only about a complete file, as the last step before the rename.
  if (filled && flushed && closed && !ready(error)) {
    unlink(fresh.c_str());
    return false;
  }
  // The rename is tried only when the three tests before it passed. The callback's reason goes
  // first, then the flush error saved in code, then errno from the close or rename.
  if (!filled || !flushed || !closed || std::rename(fresh.c_str(), path.c_str()) != 0) {
    if (!filled)
      error = "cannot write " + path + ": " + reason;
    else
      error = Why(path, code ? code : errno ? errno : EIO);
    unlink(fresh.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool CheckWritable(const std::string &path, std::string &error) {
  std::string fresh = path + ".partial-XXXXXX";
  int fd = mkstemp(fresh.data());
  if (fd < 0) {
    error = Why(path, errno);
    return false;
  }
  close(fd);
  unlink(fresh.c_str());
  return true;
}

bool WritePngFile(const std::string &path, const RgbRows &image, const PngText &text,
                  const Ready &ready, std::string &error) {
  return WriteWhole(
      path,
      [&](std::FILE *file, std::string &reason) {
        if (!WritePng(file, image, text, reason)) return false;
        if (std::ferror(file)) reason = std::strerror(errno);
        return !std::ferror(file);
      },
      ready, error);
}

bool CopyFileTo(const std::string &from, const std::string &path, const Ready &ready,
                std::string &error) {
  return WriteWhole(
      path,
      [&](std::FILE *file, std::string &reason) {
        std::ifstream in(from, std::ios::binary);
        char buffer[1 << 16];
        // The last read usually comes up short and fails, yet its bytes count: 70000 bytes arrive
        // as 65536 and 4464.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
          if (std::fwrite(buffer, 1, in.gcount(), file) != static_cast<size_t>(in.gcount())) {
            reason = std::strerror(errno);
            return false;
          }
        }
        // A source that could not be opened never reaches its end, so it is caught here too.
        if (in.bad() || !in.eof()) reason = "cannot read the program's file";
        return !in.bad() && in.eof();
      },
      ready, error);
}
