// Every allocation of a whole session made to fail in turn (start-up, the first
// image, every save, Load Parm, Quit), one run of the executable per allocation.
// Whatever fails, the run ends by itself, says so where something was not done,
// leaves nothing unreleased, and each file is either what a run without failure
// writes or the earlier file, untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "inspect.h"
#include "machine.h"
#include "scenario.h"
#include "test_faults_run.h"

namespace {

using faults::Bytes;

struct Session {
  const char *name;
  const char *screen;
  std::vector<std::string> files;  // what the session saves
};

// ctest and failures name the case, not its bytes.
void PrintTo(const Session &c, std::ostream *os) { *os << c.name; }

// Each command gets the waits it needs: a script line after "wait N" arrives
// once the program has waited N ticks, and the IFF writer waits a tick a row.
const char kScript[] =
    "wait 50\nstart\nwait 1\n"
    "menu Project/Save Image (bmp)\nwait 1\n"     // Save Image (bmp)
    "menu Project/Save Image (iff)\nwait 1000\n"  // Save Image (iff), ghosted on true colour
    "menu Project/Save Parm\nwait 1\n"            // Save Parm
    "menu Project/Load Parm\nwait 1\n"            // Load Parm, and its image
    "screenshot shot.bmp\n"
    "menu Project/Quit\n";  // Quit

// Earlier files, which a save that fails must leave as they are. The parameter
// file holds a view of its own, so that loading it shows.
std::map<std::string, Bytes> EarlierFiles() {
  Bytes prm = {0x40, 0x65, 0x80, 0, 0, 0, 0, 0, 0x40, 0x60, 0, 0, 0, 0, 0, 0,
               0x40, 0x65, 0x40, 0, 0, 0, 0, 0, 0x40, 0x60, 0, 0, 0, 0, 0, 0,
               0x40, 0x70, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 0, 0, 0, 3};
  return {{"Mand8.bmp", Bytes(100, 0x5A)}, {"Mand.bmp", Bytes(100, 0x5B)},
          {"Mand.iff", Bytes(100, 0x5C)}, {"Mand.prm", prm}};
}

faults::Run RunSession(const Session &s, long failAt) {
  std::filesystem::path folder = faults::FreshFolder("alloc");
  for (const auto &[name, bytes] : EarlierFiles()) faults::WriteBytes(folder / name, bytes);
  faults::Run run = faults::RunOrvi(
      folder, kScript,
      "--screen " + std::string(s.screen) + (failAt ? " --fail-alloc " + std::to_string(failAt) : ""));
  std::filesystem::remove_all(folder);
  return run;
}

// A picture of the same kind and size as the sound run's: what a run writes
// that went on with a message and shows other colours (no colour table).
bool SameKindOfPicture(const std::string &name, const Bytes &got, const Bytes &sound) {
  if (got.size() != sound.size() && name.find(".bmp") != std::string::npos) return false;
  if (name.find(".bmp") != std::string::npos)
    return std::equal(sound.begin(), sound.begin() + 54, got.begin());
  if (name != "Mand.iff" || got.size() < 48 || sound.size() < 48) return false;
  const uint32_t form = uint32_t(got[4]) << 24 | uint32_t(got[5]) << 16 | uint32_t(got[6]) << 8 | got[7];
  return std::equal(sound.begin(), sound.begin() + 4, got.begin()) && form + 8 == got.size() &&
         std::equal(sound.begin() + 8, sound.begin() + 40, got.begin() + 8);
}

// The drawing window's inner area in the final screenshot.
Bytes DrawingArea(const faults::Run &run) {
  const Bytes *shot = run.File("shot.bmp");
  return shot ? faults::ShotArea(*shot, 4, 11, 323, 251) : Bytes{};
}

// The allocations a whole session makes, counted in a run of its own here.
long AllocationsOfSession(const Session &s) {
  std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::path folder = faults::FreshFolder("count");
  std::filesystem::current_path(folder);
  ScenarioResult result = RunProgram(kScript, s.screen);
  std::filesystem::current_path(home);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.unreleased, 0);
  return host::AllocationCount();
}

class FaultsAllocation : public ::testing::TestWithParam<Session> {};

TEST_P(FaultsAllocation, EveryFailureEndsCleanlyAndLosesNoFile) {
  const Session &s = GetParam();
  const long total = AllocationsOfSession(s);
  ASSERT_GE(total, 8) << "start-up, both images and every command allocate";
  const faults::Run normal = RunSession(s, 0);
  ASSERT_TRUE(normal.exited && normal.exitCode == 0) << normal.output;
  ASSERT_FALSE(DrawingArea(normal).empty()) << "no screenshot of the drawing area";
  const auto earlier = EarlierFiles();
  for (const std::string &file : s.files)
    ASSERT_NE(*normal.File(file), earlier.at(file)) << file << " was not saved without failures";

  std::mutex report;
  std::vector<std::string> problems;
  faults::ForEachInParallel(1, total + 1, [&](long n) {
    const faults::Run run = RunSession(s, n);
    std::vector<std::string> found;
    auto fault = [&](const std::string &what) { found.push_back(what); };
    if (!run.exited) fault("did not end by itself (crash or hang)");
    if (run.exited && run.exitCode != 0 && !(run.exitCode == 1 && run.Says("Orvi can't start: ")))
      fault("ended with code " + std::to_string(run.exitCode) + " without saying why");
    if (run.Says("not released")) fault("left memory unreleased");
    if (run.Says("fault")) fault("the host reported a fault");
    for (const auto &[name, bytes] : run.files) {
      if (name == "shot.bmp") continue;
      if (!earlier.count(name)) {
        fault("left a stray file " + name);
        continue;
      }
      const Bytes *sound = normal.File(name);
      const bool told = run.output != normal.output;
      if (bytes != earlier.at(name) && bytes != *sound &&
          !(told && SameKindOfPicture(name, bytes, *sound)))
        fault(name + " is neither the earlier file nor the one a sound run writes");
      // A failure that passes without a word must not have kept a file from being saved.
      if (!told && bytes != *sound) fault(name + " was not saved, and nothing was said");
    }
    for (const auto &[name, bytes] : earlier)
      if (!run.File(name)) fault(name + " was removed");
    if (run.output == normal.output && DrawingArea(run) != DrawingArea(normal))
      fault("the image differs from a sound run's, and nothing was said");
    if (n == total + 1 && run.output != normal.output)
      fault("past the last allocation the run differs from a sound one");
    std::lock_guard<std::mutex> lock(report);
    for (const std::string &what : found)
      problems.push_back("allocation " + std::to_string(n) + " failed: " + what + "\n" + run.output);
  });
  for (const std::string &p : problems) ADD_FAILURE() << p;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FaultsAllocation,
    ::testing::Values(Session{"Palette", "640x480x8", {"Mand8.bmp", "Mand.iff", "Mand.prm"}},
                      Session{"TrueColour", "640x480x24", {"Mand.bmp", "Mand.prm"}}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
