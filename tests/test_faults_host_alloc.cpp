// The host's own memory behind the platform calls (bitmaps, window storage) made
// to run out from each allocation on, one whole session per allocation and
// process: every call fails as the platform's would and the program's own paths
// follow (its messages, a window that keeps its size); the run ends by itself
// with nothing unreleased. The session covers the line bitmap of start-up, a resize of the
// drawing window, the menus and both saves with their bitmaps.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "automation.h"
#include "inspect.h"
#include "machine.h"
#include "test_machine.h"

#include "core/startup.h"
#include "display/windows.h"

namespace {

const char kSession[] =
    "wait 50\nstart\nwait 5\n"
    "move 1 1\nresize 600 400\nwait 5\n"
    "menu Project/Save Image (bmp)\nwait 5\n"     // Save Image (bmp)
    "menu Project/Save Image (iff)\nwait 1000\n"  // Save Image (iff)
    "menu Project/Quit\n";                        // Quit

class FaultsHostAlloc : public testing::TestWithParam<long> {};

TEST_P(FaultsHostAlloc, AShortageFailsTheCallNotTheProgram) {
  const std::string folder = testing::TempDir() + "orvi_host_alloc_" + std::to_string(GetParam());
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);
  host::Options options;
  options.scriptText = kSession;
  ASSERT_TRUE(StartHeadless("640x480x8", {"--exit-after-script"}, options));
  host::FailHostAllocation(GetParam());
  testing::internal::CaptureStdout();
  const int code = OrviMain(0, nullptr);
  std::fflush(stdout);
  const long unreleased = host::MachineStop();
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(code == 0 || code == 1) << "exit " << code << "\n" << said;
  EXPECT_EQ(0, unreleased) << said;
  EXPECT_EQ(std::string::npos, said.find("orvi: fault")) << said;
  if (code == 1) {
    EXPECT_NE(std::string::npos, said.find("Orvi can't start")) << said;
  }
  std::filesystem::current_path(testing::TempDir());
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(EachAllocation, FaultsHostAlloc, testing::Range(1L, 31L));

// A shortage from a given script line on (the observer sees a line once it has
// been delivered): the host allocations from the Nth there on fail. After the move
// just before the resize, the first is the drawing window's new bitmap; the
// Save Image (iff) line's second is that command's second bitmap.
struct AtLine {
  const char *name, *line;
  long nth;
};

class FaultsHostAllocAt : public testing::TestWithParam<AtLine> {};

TEST_P(FaultsHostAllocAt, TheCommandFailsAsThePlatformsWould) {
  const AtLine &c = GetParam();
  host::Options options;
  options.scriptText = kSession;
  ASSERT_TRUE(StartHeadless("640x480x8", {"--exit-after-script"}, options));
  int16_t width = 0, height = 0, areaWidth = 0;
  host::SetScriptObserver([&](const std::string &line) {
    if (line == c.line) {
      width = IntWindow->Width;
      height = IntWindow->Height;
      areaWidth = WWidth;
      host::FailHostAllocation(c.nth);
    }
    if (line == "menu Project/Save Image (bmp)" && std::string(c.line) == "move 1 1") {
      EXPECT_EQ(width, IntWindow->Width) << "the window keeps its size";
      EXPECT_EQ(height, IntWindow->Height);
      EXPECT_EQ(areaWidth, WWidth);
    }
  });
  testing::internal::CaptureStdout();
  const int code = OrviMain(0, nullptr);
  std::fflush(stdout);
  host::SetScriptObserver({});
  const long unreleased = host::MachineStop();
  const std::string said = testing::internal::GetCapturedStdout();
  EXPECT_EQ(0, code) << said;
  EXPECT_EQ(0, unreleased) << said;
  // Failures seen while the output was captured are in it.
  if (HasFailure()) std::fputs(said.c_str(), stderr);
  EXPECT_NE(0, width) << "the line never came";
  if (std::string(c.line) == "menu Project/Save Image (iff)") {
    EXPECT_NE(std::string::npos, said.find("Couldn't allocate the 2nd BitMap!")) << said;
  }
  EXPECT_EQ(std::string::npos, said.find("orvi: fault")) << said;
}

INSTANTIATE_TEST_SUITE_P(Commands, FaultsHostAllocAt,
                         testing::Values(AtLine{"Resize", "move 1 1", 1},
                                         AtLine{"SaveIff", "menu Project/Save Image (iff)", 2}),
                         [](const testing::TestParamInfo<AtLine> &info) {
                           return info.param.name;
                         });

}  // namespace
