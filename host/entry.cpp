// The host's entry point: reads the host options, sets the machine up, runs the
// program's main and tears the machine down again.
#include <cstdio>
#include <string>

#include "core/startup.h"
#include "host/machine.h"

int main(int argc, char **argv) {
  host::Options options;
  bool help = false;
  std::string error;
  if (!host::ParseOptions(argc, argv, options, help, error)) {
    std::fprintf(stderr, "orvi: %s\n\n%s", error.c_str(), host::OptionsHelp().c_str());
    return 2;
  }
  if (help) {
    std::fputs(host::OptionsHelp().c_str(), stdout);
    return 0;
  }
  if (!host::MachineStart(options, error)) {
    std::fprintf(stderr, "orvi: %s\n", error.c_str());
    return 1;
  }
  int result = OrviMain(0, nullptr);
  host::MachineStop();
  return result;
}
