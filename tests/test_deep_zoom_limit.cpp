// The deepest magnification the window takes, where a continuous zoom ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "scenario.h"

#include "deep/view.h"
#include "files/prm.h"
#include "shared/view.h"
#include "tests/deep_parm_files.h"

namespace {

// At the end of the magnifications the window takes (10^10000 pixels a unit,
// far past the range of doubles) a continuous zoom stops and says so once,
// however long the button stays down.
TEST(DeepZoomLimit, AContinuousZoomStopsAtTheDeepestMagnification) {
  const std::string folder = testing::TempDir() + "explore_limit";
  std::filesystem::create_directories(folder);
  std::filesystem::current_path(folder);  // the program reads Mand.prm where it runs
  // 2^33218 (5.4e9999), its doubles a stand-in, as Save Parm writes it.
  WriteDeepParm({161, 125, 161, 125, 0x1p1020, 32, 2}, "0", "0", "0x1p33218");
  const ScenarioResult result =
      RunSteps(Then(FirstImage(nullptr), {{"key ramiga+n", nullptr},
                                          {"wait 10", nullptr},
                                          {"move 100 100", nullptr},
                                          {"press shift+left", nullptr},
                                          {"wait 100", nullptr},
                                          {"release left",
                                           [] {
                                             const DoublesView v{XCenter, YCenter, Factor};
                                             EXPECT_TRUE(UsableView(v.x, v.y, v.f));
                                             EXPECT_TRUE(StandInDoubles(v));
                                             EXPECT_NE(DeepViewMagnification(v, 2).find("e+9999"),
                                                       std::string::npos);
                                           }},
                                          {"wait 5", nullptr},
                                          {"quit", nullptr}}));
  size_t said = 0;
  for (size_t at = 0; (at = result.console.find("can't be scaled", at)) != std::string::npos; ++at)
    ++said;
  EXPECT_EQ(1u, said) << result.console;
}

}  // namespace
