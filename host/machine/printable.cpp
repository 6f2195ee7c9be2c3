// Outside text as messages show it: bytes other than printable ASCII (a NUL, a
// line break, a byte-order mark) escaped, so that the message stays one line and
// shows all of it.
#include <cstdio>

#include "internal.h"

namespace host {

std::string Printable(const std::string &text) {
  std::string shown;
  for (unsigned char c : text) {
    if (c >= 0x20 && c < 0x7F) {
      shown += static_cast<char>(c);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown += escaped;
    }
  }
  return shown;
}

}  // namespace host
