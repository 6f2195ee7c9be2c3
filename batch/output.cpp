/*
 * A file's first failure stays in out.error, after which PutOut and SeekOut return false without
 * touching the file, so a caller may look at the result late. CloseOut turns such a failure into a
 * discard. OpenOut comes first, and CloseOut or DropOut ends the handle, setting it to 0 so that a
 * later DropOut does nothing.
 */
#include "batch/output.h"

#include <algorithm>
#include <climits>

namespace {

std::string Why(const std::string &path) { return "cannot write " + path + ": " + IoErrText(IoErr()); }

}  // namespace

bool OpenOut(const std::string &path, OutFile &out, std::string &error) {
  out = OutFile{};
  out.path = path;
  out.file = Open(path.c_str(), MODE_NEWFILE);
  if (out.file) return true;
  error = Why(path);
  return false;
}

bool PutOut(OutFile &out, const uint8_t *bytes, size_t count) {
  if (!out.error.empty()) return false;
  while (count > 0) {
    // Write counts in int32_t, so 3 GiB goes out as 2147483647 bytes and then 1073741825.
    const int32_t n = static_cast<int32_t>(std::min<size_t>(count, INT32_MAX));
    if (Write(out.file, bytes, n) != n) {
      out.error = Why(out.path);
      return false;
    }
    bytes += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

bool SeekOut(OutFile &out, int64_t position) {
  if (!out.error.empty()) return false;
  if (Seek(out.file, position, OFFSET_BEGINNING) >= 0) return true;
  out.error = Why(out.path);
  return false;
}

bool CloseOut(OutFile &out, std::string &error) {
  if (!out.file) return false;
  const BPTR file = out.file;
  out.file = 0;
  if (!out.error.empty()) {
    Discard(file);
    error = out.error;
    return false;
  }
  if (Close(file)) return true;
  error = Why(out.path);
  return false;
}

void DropOut(OutFile &out) {
  if (out.file) Discard(out.file);
  out.file = 0;
}

bool CheckWritable(const std::string &path, std::string &error) {
  OutFile out;
  if (!OpenOut(path, out, error)) return false;
  DropOut(out);
  return true;
}
