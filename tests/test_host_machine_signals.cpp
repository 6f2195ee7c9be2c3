// Signals in a child process of the test: a first Ctrl-C is a request the
// program takes between its steps, a second within 2 s ends it at once and
// removes the temporary file of a save under way.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "internal.h"

namespace fs = std::filesystem;

namespace {

// Runs body in a child with the host's handlers; its exit status.
template <typename Body>
int InChild(Body body) {
  pid_t child = ::fork();
  if (child == 0) {
    host::CatchSignals();
    _exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
}

TEST(MachineSignals, ASecondInterruptEndsAtOnceAndLeavesNoTemporaryFile) {
  const fs::path temporary = fs::path(testing::TempDir()) /
                             (".Mand.bmp.signals" + std::to_string(::getpid()));
  std::ofstream(temporary) << "half a picture";
  const int status = InChild([&] {
    host::NoteTemporary(temporary.string());
    std::raise(SIGINT);
    if (!fs::exists(temporary)) return 3;  // the first must leave the save alone
    std::raise(SIGINT);
    return 4;  // still running after the second
  });
  EXPECT_EQ(status, 128 + SIGINT);
  EXPECT_FALSE(fs::exists(temporary));
  fs::remove(temporary);
}

// SIGTERM and SIGHUP, however often, and a file-size limit do not end the
// process at once: the program ends as its close gadget makes it.
TEST(MachineSignals, OtherSignalsAreRequests) {
  const int status = InChild([] {
    for (int signal : {SIGTERM, SIGTERM, SIGHUP, SIGHUP, SIGXFSZ, SIGINT}) std::raise(signal);
    return 5;
  });
  EXPECT_EQ(status, 5);
}

// A program that does not end after a request (it waits for input that never
// comes, running the layer as every wait does) is ended 10 s later, with the
// code of the signal; not before.
TEST(MachineSignals, ARequestNotAnsweredEndsAfterTenSeconds) {
  const auto start = std::chrono::steady_clock::now();
  const int status = InChild([] {
    std::raise(SIGTERM);
    for (int i = 0; i < 150; ++i) {
      host::PassEndSignals();
      ::usleep(100000);
    }
    return 6;  // still running after 15 s
  });
  EXPECT_EQ(status, 128 + SIGTERM);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
