// A soak: thousands of seeded random commands (menus, shortcuts, clicks, resizes,
// zoom boxes of every shape) in one session on each kind of screen. After every
// script line the view must still be one the program can draw; the session ends
// with Quit, a clean shutdown and nothing left allocated. The CI also runs it
// under AddressSanitizer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "automation.h"
#include "inspect.h"
#include "machine.h"
#include "scenario.h"
#include "test_faults_run.h"

#include "shared/iteration.h"
#include "shared/view.h"

namespace {

// A line after this has been waited for arrives once the commands before it are
// done and their image is complete. Every wait of the program counts, and the
// IFF writer alone waits 350 ticks: a batch of random commands may hold several.
const char kIdle[] = "wait 5000\n";

class Session {
 public:
  explicit Session(uint32_t seed) : random_(seed) {}

  std::string Script(int commands) {
    text_ = "wait 50\nstart\n";
    for (int i = 0; i < commands; ++i) Command();
    return text_ + kIdle + "menu Project/Quit\n";
  }

 private:
  int Pick(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
  void Add(const std::string &line) { text_ += line + "\n"; }

  void Command() {
    const int kind = Pick(100);
    if (kind < 30) Shortcut();
    else if (kind < 55) Menu();
    else if (kind < 65) Click();
    else if (kind < 73) Resize();
    else if (kind < 78) ZoomBox();
    else if (kind < 95) Add("wait " + std::to_string(Pick(4)));
    else text_ += kIdle;
  }

  // Every shortcut but Quit, Zoom and About; the count is halved more often than
  // it is doubled, so that the images stay quick.
  void Shortcut() {
    static const char keys[] = "PSILN+-HHZR><UEY.0/x^\\D";
    char key = keys[Pick(static_cast<int>(sizeof keys) - 1)];
    if (key == 'Z') key = 'H';
    Add(std::string("key ramiga+") + key);
  }

  // Every item but Quit, Zoom and About. About brings the information window
  // to the front, over the drawing window, where a zoom box's press would land
  // on the information window and leave Zoom waiting (the window test covers
  // About).
  void Menu() {
    static const int items[] = {6, 4, 7, 6};
    const int menu = Pick(4);
    int item = Pick(items[menu]);
    if (menu == 0 && item == 0) item = 1 + Pick(5);
    if (menu == 2 && item == 0) item = 1 + Pick(6);
    if (menu == 1 && item == 2 && Pick(2)) item = 3;  // Double, at half the rate
    Add("menu " + std::to_string(menu) + " " + std::to_string(item));
  }

  // Anywhere on the screen: the drawing area, the information window, the
  // borders and gadgets (not the close gadgets) and the backdrop.
  void Click() {
    int x = Pick(640), y = 11 + Pick(469);
    Add("click " + std::to_string(x) + " " + std::to_string(y));
  }

  void Resize() { Add("resize " + std::to_string(60 + Pick(640)) + " " + std::to_string(40 + Pick(480))); }

  // Zoom takes the pointer at the press as its anchor and then waits, a tick at a
  // time, for a 5-pixel move right and for the release, and cannot be cancelled;
  // it is opened while the program is idle so that it reads the feed as it
  // comes. The release lands anywhere: far outside, on the anchor (no width),
  // left of it.
  void ZoomBox() {
    const int x = 10 + Pick(80), y = 20 + Pick(50);
    const int shape = Pick(4);
    const int endX = shape == 0 ? 639 : shape == 1 ? x : shape == 2 ? x - 1 - Pick(10) : x + 5 + Pick(200);
    const int endY = shape == 0 ? 479 : y + Pick(100);
    text_ += kIdle;
    Add(Pick(2) ? "menu Changes/Zoom" : "key ramiga+z");
    Add("wait 2\nmove " + std::to_string(x) + " " + std::to_string(y) + "\npress left\nwait 2");
    Add("move " + std::to_string(x + 5) + " " + std::to_string(y) + "\nwait 2");
    Add("move " + std::to_string(endX) + " " + std::to_string(endY) + "\nwait 2\nrelease left");
  }

  std::mt19937 random_;
  std::string text_;
};

// What must hold after every line: the view can be drawn and left again, and the
// count and the power are within the bounds the commands keep.
std::string ViewFault() {
  const double bound = EscapeBound(Factor);
  if (!std::isfinite(Factor) || Factor == 0 || !std::isfinite(bound)) return "Factor " + std::to_string(Factor);
  if (DX != 1 / Factor) return "DX is not 1/Factor";
  if (!std::isfinite(XCenter) || !std::isfinite(YCenter)) return "the centre is not finite";
  if (MaxCnt < 8 || MaxCnt > MaxCntBound) return "MaxCnt " + std::to_string(MaxCnt);
  if (Power < 1 || Power > 99) return "Power " + std::to_string(Power);
  return "";
}

class FaultsSoak : public ::testing::TestWithParam<const char *> {};

TEST_P(FaultsSoak, ThousandsOfRandomCommandsEndCleanly) {
  const std::filesystem::path home = std::filesystem::current_path();
  const std::filesystem::path folder = faults::FreshFolder("soak");
  std::filesystem::current_path(folder);  // where the saves go
  const std::string script = Session(20240601).Script(3000);
  int lines = 0;
  std::vector<std::string> faults;
  host::SetScriptObserver([&](const std::string &line) {
    ++lines;
    const std::string fault = ViewFault();
    if (!fault.empty() && faults.size() < 5) faults.push_back("after line " + std::to_string(lines) + " (" + line + "): " + fault);
  });
  const ScenarioResult r = RunProgram(script, GetParam());
  host::SetScriptObserver({});
  std::filesystem::current_path(home);
  std::filesystem::remove_all(folder);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.unreleased, 0);
  EXPECT_EQ(host::MemoryFaults(), 0);
  EXPECT_GT(lines, 3000) << "the session ended before its script";
  for (const std::string &f : faults) ADD_FAILURE() << f;
  EXPECT_EQ(r.console.find("Orvi can't start"), std::string::npos) << r.console;
}

INSTANTIATE_TEST_SUITE_P(Screens, FaultsSoak, ::testing::Values("640x480x8", "640x480x24"),
                         [](const auto &info) { return std::string(info.index == 0 ? "Palette" : "TrueColour"); });

}  // namespace
