#include "batch/headless.h"

#include "machine.h"

#include "image/image.h"

namespace {

// The smallest screen the explorer starts on; 480 lines give the display mode
// that screens of 400 lines and more have, which the IFF files name.
constexpr int kScreenWidth = 640, kScreenHeight = 480;

bool Running = false;

}  // namespace

bool StartImageMachine(int depth, std::string &error) {
  host::Options options;
  options.backend = host::Backend::Headless;
  options.clock = host::ClockMode::Fast;
  options.screenWidth = kScreenWidth;
  options.screenHeight = kScreenHeight;
  options.screenDepth = depth;
  // A render has no window to close: it stops its image itself (interrupt.h).
  options.endSignals = false;
  Running = host::MachineStart(options, error);
  return Running;
}

bool StopImageMachine(std::string &error) {
  if (!Running) return true;
  EndImages();
  Running = false;
  const long unreleased = host::MachineStop();
  if (unreleased == 0) return true;
  error = "the images left " + std::to_string(unreleased) + " blocks of memory unreleased";
  return false;
}
