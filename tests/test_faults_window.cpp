// The drawing window and the commands at their extremes, during an image and
// while idle: the smallest and the largest window, resizes during an image, a
// window dragged against the screen's corner, zoom boxes reaching far outside the
// window or without width, the count doubled to its bound, the power stepped to
// 99 and down to 1, and every command. Each session runs the executable twice:
// once with the commands arriving while the first image is drawn, once going
// straight to the same view while idle; the drawing areas of the final
// screenshots must be the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "test_faults_run.h"

namespace {

using faults::Bytes;

// The drawing window's outer box on the screen. What is compared is the window
// below its title bar: the drawing area and the left, right and bottom borders,
// which no image may paint over.
struct Area {
  int left, top, width, height;
};

struct WindowCase {
  const char *name;
  std::string duringImage;  // lines that arrive while the first image is drawn
  std::string whileIdle;    // lines that reach the same view with the program idle
  Area window;
  // Commands that go on with the image in progress leave it part old and part
  // new, as intended; such sessions end with Redraw(Same P) in both runs.
  bool redraw = false;
  std::string screen = "640x480x8";
};

// "wait N" lets N ticks of the program's waiting pass, and every wait of the
// program counts (the IFF writer waits a tick a row): a line after this wait
// arrives once the commands before it are done and their image is complete.
const std::string kIdle = "wait 1000\n";

std::string Lines(const std::vector<std::string> &lines, bool idle) {
  std::string text;
  for (const std::string &line : lines) text += line + "\n" + (idle ? kIdle : "");
  return text;
}

std::string Repeat(const std::string &line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line + "\n";
  return text;
}

std::string RepeatIdle(const std::string &line, int times) { return Repeat(line + "\n" + kIdle, times); }

// A zoom box pressed at (100, 100), opened 5 pixels to the right and released at
// (x, y). Zoom cannot be cancelled: it takes the pointer's place at the press as
// the anchor and then waits, a tick at a time, for the 5-pixel move and for the
// release, so each step must come after the one before has been seen.
std::string ZoomBox(int x, int y, const std::string &opener = "menu Changes/Zoom") {
  return opener + "\nwait 2\nmove 100 100\npress left\nwait 2\nmove 105 100\nwait 2\nmove " +
         std::to_string(x) + " " + std::to_string(y) + "\nwait 2\nrelease left\n";
}

// Every command of every menu but Quit and Zoom, in menu order.
std::vector<std::string> EveryCommand() {
  std::vector<std::string> lines;
  const int items[] = {6, 4, 7, 6};  // Project without Quit, Count, Changes, Fractional Power
  for (int menu = 0; menu < 4; ++menu)
    for (int item = menu == 2 ? 1 : 0; item < items[menu]; ++item)
      lines.push_back("menu " + std::to_string(menu) + " " + std::to_string(item));
  return lines;
}

const Area kStart{0, 0, 345, 272};

// A resize takes the message that follows its run of new-size messages and keeps
// only that message's class, so a command right behind a resize is lost (as
// the program always did); the sessions let the program read a resize before
// they give the next command. "menu Project/Redraw(Same P)" then starts the image during which
// the following shortcuts arrive.
std::vector<WindowCase> Cases() {
  const std::string small = "resize 100 75\n" + kIdle + "menu Project/Redraw(Same P)\n";
  const std::string smallIdle = "resize 100 75\n" + kIdle;
  std::vector<WindowCase> cases = {
      {"SmallestWindow", "resize 20 20\n", "resize 100 75\n", {0, 0, 100, 75}},
      {"WholeScreen", "resize 5000 5000\n", "resize 640 480\n", {0, 0, 640, 480}},
      {"ResizedTwiceDuringAnImage",
       "resize 200 150\nresize 400 300\n",
       "resize 400 300\n",
       {0, 0, 400, 300}},
      {"DraggedAgainstTheCorner",
       "move 100 5\npress left\nmove 5000 5000\nrelease left\n",
       "move 100 5\npress left\nmove 5000 5000\nrelease left\n",
       {295, 208, 345, 272}},
      {"ZoomBoxReleasedFarOutside", ZoomBox(5000, 5000), ZoomBox(639, 479), kStart},
      {"ZoomBoxOfNoWidth", ZoomBox(100, 300), "", kStart},
      {"ZoomBoxAfterAResize",
       "resize 150 120\n" + kIdle + "menu Project/Redraw(Same P)\n" +
           ZoomBox(130, 90, "key ramiga+z"),
       "resize 150 120\n" + kIdle + ZoomBox(130, 90),
       {0, 0, 150, 120}},
      {"CountDoubledToItsBound",
       small + Repeat("key ramiga+d", 12),
       smallIdle + RepeatIdle("key ramiga+d", 12),
       {0, 0, 100, 75},
       true},
      {"PowerUpTo99",
       small + Repeat("key ramiga+<", 97),
       smallIdle + RepeatIdle("key ramiga+<", 97),
       {0, 0, 100, 75},
       true},
      {"PowerDownTo1",
       small + "key ramiga+.\nkey ramiga+^\n" + Repeat("key ramiga+>", 3),
       smallIdle + RepeatIdle("key ramiga+.", 1) + RepeatIdle("key ramiga+^", 1) +
           RepeatIdle("key ramiga+>", 3),
       {0, 0, 100, 75},
       true},
      {"EveryCommand", Lines(EveryCommand(), false), Lines(EveryCommand(), true), kStart, true},
  };
  // The true-colour screen writes the finished image at once, not line by line.
  for (size_t i = 0, n = cases.size(); i < n; ++i) {
    if (std::string(cases[i].name).find("Zoom") != std::string::npos) continue;
    WindowCase c = cases[i];
    c.screen = "640x480x24";
    cases.push_back(c);
  }
  return cases;
}

Bytes FinalArea(const std::string &lines, const WindowCase &c, std::string &output) {
  const std::string script = "wait 50\nstart\n" + lines + kIdle +
                             (c.redraw ? "menu Project/Redraw(Same P)\n" + kIdle : "") +
                             "screenshot shot.bmp\nmenu Project/Quit\n";
  std::filesystem::path folder = faults::FreshFolder("window");
  faults::Run run = faults::RunOrvi(folder, script, "--screen " + c.screen, 120);
  std::filesystem::remove_all(folder);
  output = run.output;
  if (!run.exited || run.exitCode != 0) output += "\n(did not end cleanly)";
  if (run.Says("not released") || run.Says("fault")) output += "\n(left memory behind)";
  const Bytes *shot = run.File("shot.bmp");
  const Area &w = c.window;
  return shot ? faults::ShotArea(*shot, w.left, w.top + 11, w.width, w.height - 11) : Bytes{};
}

TEST(FaultsWindow, ExtremesEndWithTheImageOfTheirView) {
  const std::vector<WindowCase> cases = Cases();
  std::vector<Bytes> during(cases.size()), idle(cases.size());
  std::vector<std::string> duringOut(cases.size()), idleOut(cases.size());
  faults::ForEachInParallel(0, 2 * static_cast<long>(cases.size()) - 1, [&](long i) {
    const size_t k = static_cast<size_t>(i / 2);
    if (i % 2 == 0)
      // Lines due with the start click are read between the first image's lines.
      during[k] = FinalArea(cases[k].duringImage, cases[k], duringOut[k]);
    else
      idle[k] = FinalArea(kIdle + cases[k].whileIdle, cases[k], idleOut[k]);
  });
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(std::string(cases[k].name) + " on " + cases[k].screen);
    EXPECT_EQ(duringOut[k].find("(did not end cleanly)"), std::string::npos) << duringOut[k];
    EXPECT_EQ(idleOut[k].find("(did not end cleanly)"), std::string::npos) << idleOut[k];
    EXPECT_EQ(duringOut[k].find("(left memory behind)"), std::string::npos) << duringOut[k];
    ASSERT_FALSE(idle[k].empty()) << "no drawing area where it should be\n" << idleOut[k];
    EXPECT_TRUE(during[k] == idle[k]) << "the final image differs\nduring an image:\n"
                                      << duringOut[k] << "\nwhile idle:\n" << idleOut[k];
  }
}

}  // namespace
