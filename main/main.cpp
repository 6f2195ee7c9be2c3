// The host's entry point: reads the host options, sets the machine up, runs the
// program's main and tears the machine down again.
#include <cstdio>
#include <string>

#include "machine.h"

#include "batch/batch.h"
#include "core/startup.h"
#include "fractal/workers.h"
#include "main/demo.h"
#include "main/folder.h"
#include "main/options.h"
#include "main/version.h"

namespace {

// A headless run with no script would wait for input that can never come.
bool HasInput(const host::Options &options, std::string &error) {
  if (options.backend != host::Backend::Headless || options.demo || !options.scriptFile.empty())
    return true;
  error = "--headless takes its input from --script FILE (or runs --demo)";
  return false;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc > 1 && std::string(argv[1]) == "render") return RenderMain(argc - 1, argv + 1);
  std::string resume;
  int status = 0;
  const bool gallery = argc > 1 && std::string(argv[1]) == "gallery";
  if (gallery && !TakeGallery(argc, argv, resume, status)) return status;
  const bool resuming = gallery || TakeResume(argc, argv, resume);
  host::Options options;
  bool help = false;
  std::string error;
  if (!host::ParseOptions(argc, argv, options, help, error) || (!help && !HasInput(options, error))) {
    std::fprintf(stderr, "orvi: %s\nTry 'orvi --help'.\n", error.c_str());
    return 2;
  }
  if (help) {
    std::fputs((host::OptionsHelp() + BatchHelp() + host::WindowKeysHelp()).c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(host::VersionText().c_str(), stdout);
    return 0;
  }
  if (options.demo) host::UseDemo(options);
  if (resuming && !ResumeView(resume, options, error)) {
    std::fprintf(stderr, "orvi: %s\n", error.c_str());
    return 2;
  }
  if (!host::CheckScript(options, error)) {
    std::fprintf(stderr, "orvi: %s\n", error.c_str());
    return 2;
  }
  // After the script is read, so that its name is taken from where the user typed it.
  if (!host::EnterFolder(options, error)) {
    std::fprintf(stderr, "orvi: %s\n", error.c_str());
    return 1;
  }
  if (!host::MachineStart(options, error)) {
    std::fprintf(stderr, "orvi: %s\n", error.c_str());
    return 1;
  }
  int result = OrviMain(0, nullptr);
  std::fflush(stdout);
  host::MachineStop();
  // Here, on the program's thread: the browser runs exit handlers on the page's
  // thread, which must not wait for other threads.
  StopLineThreads();
  if (options.demo) host::PrintDemoReport();
  return result;
}
