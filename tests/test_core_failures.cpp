// Every allocation of a run made to fail in turn: start-up either goes on (and the
// image is still right) or stops with a clear message, and nothing is left behind.
// Runs the executable, one run per failing allocation.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Outcome {
  int exitCode = -1;
  std::string output;
  std::vector<uint8_t> shot;  // the screenshot taken after the first image
};

std::string ReadAll(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Outcome RunOrvi(const std::string &dir, const std::string &screen, long failAt) {
  std::string shot = dir + "/shot.bmp", out = dir + "/out.txt";
  std::remove(shot.c_str());
  std::string command = std::string("cd ") + dir + " && " + ORVI_BINARY +
                        " --headless --clock fast --exit-after-script --script script.txt"
                        " --screen " +
                        screen + (failAt ? " --fail-alloc " + std::to_string(failAt) : "") +
                        " > out.txt 2>&1";
  int status = std::system(command.c_str());
  Outcome o;
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.output = ReadAll(out);
  std::string bytes = ReadAll(shot);
  o.shot.assign(bytes.begin(), bytes.end());
  return o;
}

// The drawing window's inner area (at the screen's top-left corner, 323 x 251
// inside borders of 4 and 11) as the 24-bit screenshot holds it.
std::vector<uint8_t> DrawingArea(const std::vector<uint8_t> &bmp) {
  if (bmp.size() < 54) return {};
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(bmp[at] | bmp[at + 1] << 8 | bmp[at + 2] << 16 | bmp[at + 3] << 24);
  };
  uint32_t offset = u32(10), width = u32(18);
  int32_t height = static_cast<int32_t>(u32(22));
  size_t row = (width * 3 + 3) & ~size_t{3};
  std::vector<uint8_t> area;
  for (int y = 11; y < 11 + 251; ++y) {
    size_t fileRow = height > 0 ? static_cast<size_t>(height - 1 - y) : static_cast<size_t>(y);
    size_t at = offset + fileRow * row + 4 * 3;
    if (at + 323 * 3 > bmp.size()) return {};
    area.insert(area.end(), bmp.begin() + at, bmp.begin() + at + 323 * 3);
  }
  return area;
}

bool Says(const Outcome &o, const char *text) { return o.output.find(text) != std::string::npos; }

struct SweepCase {
  const char *screen;
  std::vector<std::string> stopMessages;  // failures that must stop start-up
  const char *goOnMessage;  // a failure after which the image must still be right
};

// ctest and failures name the case, not its bytes.
void PrintTo(const SweepCase &c, std::ostream *os) { *os << c.screen; }

class CoreAllocationFailures : public ::testing::TestWithParam<SweepCase> {};

TEST_P(CoreAllocationFailures, EachEndsCleanlyOrLeavesTheImageRight) {
  const SweepCase &c = GetParam();
  char pattern[] = "/tmp/orvi-core-sweep-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  std::string dir = pattern;
  std::ofstream(dir + "/script.txt") << "wait 50\nstart\nwait 2\nscreenshot shot.bmp\n";

  Outcome normal = RunOrvi(dir, c.screen, 0);
  ASSERT_EQ(normal.exitCode, 0) << normal.output;
  std::vector<uint8_t> normalArea = DrawingArea(normal.shot);
  ASSERT_FALSE(normalArea.empty()) << "no screenshot of the first image";

  std::vector<bool> stopped(c.stopMessages.size());
  bool wentOn = false;
  const long lastFailure = 12;
  Outcome o;
  for (long n = 1; n <= lastFailure; ++n) {
    o = RunOrvi(dir, c.screen, n);
    SCOPED_TRACE("allocation " + std::to_string(n) + " failed:\n" + o.output);
    EXPECT_EQ(o.output.find("not released"), std::string::npos);
    EXPECT_EQ(o.output.find("fault"), std::string::npos);
    ASSERT_TRUE(o.exitCode == 0 || o.exitCode == 1);
    if (o.exitCode == 1) {
      EXPECT_TRUE(Says(o, "Orvi can't start: "));
    }
    for (size_t i = 0; i < c.stopMessages.size(); ++i) {
      if (!Says(o, c.stopMessages[i].c_str())) continue;
      stopped[i] = true;
      EXPECT_EQ(o.exitCode, 1);
    }
    if (*c.goOnMessage && Says(o, c.goOnMessage)) {
      wentOn = true;
      EXPECT_EQ(o.exitCode, 0);
      EXPECT_EQ(DrawingArea(o.shot), normalArea) << "the image is drawn as without the failure";
    }
  }
  for (size_t i = 0; i < c.stopMessages.size(); ++i)
    EXPECT_TRUE(stopped[i]) << "the sweep reached: " << c.stopMessages[i];
  if (*c.goOnMessage) {
    EXPECT_TRUE(wentOn) << "the sweep reached: " << c.goOnMessage;
  }
  EXPECT_EQ(o.shot, normal.shot) << "the last failure lies past every allocation of the run";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CoreAllocationFailures,
    ::testing::Values(SweepCase{"640x480x8",
                                {"no memory for the image buffer"},
                                "Couldn't allocate the 1st BitMap!"},
                      SweepCase{"640x480x24",
                                {"no memory for the colour table",
                                 "no memory for the image buffer"},
                                ""}),
    [](const auto &info) { return std::string(info.index == 0 ? "Palette" : "TrueColour"); });

}  // namespace
