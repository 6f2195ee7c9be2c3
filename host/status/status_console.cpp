// The program's console messages in the status line too: while the capture is
// on, stdout is a stream that writes everything to the real console first and
// hands each complete line to the status line. Only glibc lets stdout itself be
// replaced; elsewhere (the browser build's C library) the messages stay on the
// console alone.
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "internal.h"

namespace host {
#if defined(__GLIBC__)
namespace {

struct Capture {
  FILE *original = nullptr;  // null while the capture is off
  FILE *stream = nullptr;
  std::string partial;
};

Capture &Console() {
  static Capture capture;
  return capture;
}

void WriteThrough(int fd, const char *data, size_t size) {
  while (size > 0) {
    ssize_t put = ::write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;  // a console that is gone loses the text, as before
    data += put;
    size -= static_cast<size_t>(put);
  }
}

ssize_t WriteCaptured(void *, const char *data, size_t size) {
  Capture &c = Console();
  WriteThrough(fileno(c.original), data, size);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] != '\n') {
      c.partial += data[i];
      continue;
    }
    if (!c.partial.empty()) ConsoleLine(c.partial);
    c.partial.clear();
  }
  return static_cast<ssize_t>(size);
}

}  // namespace

void CaptureConsole(bool on) {
  Capture &c = Console();
  if (on == (c.original != nullptr)) return;
  std::fflush(stdout);
  if (on) {
    c.stream = fopencookie(nullptr, "w", cookie_io_functions_t{nullptr, WriteCaptured, nullptr,
                                                              nullptr});
    if (!c.stream) return;
    std::setvbuf(c.stream, nullptr, _IOLBF, 0);
    c.original = stdout;
    stdout = c.stream;
    return;
  }
  stdout = c.original;
  std::fclose(c.stream);
  c = Capture{};
}
#else
void CaptureConsole(bool) {}
#endif

}  // namespace host
