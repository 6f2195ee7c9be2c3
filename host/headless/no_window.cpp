// The shown backend of a build without a desktop (ORVI_SDL off): there is no
// window to open, and the user is told how the program runs here instead.
#include "internal.h"

namespace host {

std::unique_ptr<HostBackend> MakeShownBackend(const Options &, std::string &error) {
  error = "this build has no desktop window (use --headless)";
  return nullptr;
}

}  // namespace host
