// The status line: its texts, the precision warning, and what a backend that
// shows it is given (notices, the console's lines, the image's progress).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "internal.h"
#include "intuition.h"
#include "status.h"
#include "status_text.h"

#include "tests/status_lines.h"

namespace {

// Gives each test a directory named after the process id, so test processes running at the same
// time do not share files; whatever a test wrote there goes with the directory.
class StatusFiles : public ::testing::Test {
 protected:
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("orvi_status_" + std::to_string(::getpid()));
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // Returns the full path. The unnamed stream is destroyed at the end of its statement, so the
  // bytes are flushed and the file closed before a caller reads it; a second call with the same
  // name replaces the file.
  std::string Write(const char *name, const std::vector<unsigned char> &bytes) {
    std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }
};

TEST_F(StatusFiles, SavedTextGivesThePicturesSizeFromItsHeader) {
  std::vector<unsigned char> bmp(54, 0);
  bmp[0] = 'B', bmp[1] = 'M';
  // Low byte first: 989 is 0x03DD, stored as DD 03. The upper two bytes of the 32-bit field stay
  // 0.
  bmp[18] = 989 & 0xFF, bmp[19] = 989 >> 8;                    // width 989
  // The four bytes read 0xFFFFFD27, which is -729 in two's complement; the text must give the
  // height without its sign.
  bmp[22] = 0x27, bmp[23] = 0xFD, bmp[24] = 0xFF, bmp[25] = 0xFF;  // height -729: top down
  // Width and height are 16-bit, high byte first, at offsets 20 and 22: 0x0143 is 323, 0x00FB is
  // 251.
  std::vector<unsigned char> iff = {'F', 'O', 'R', 'M', 0, 0, 0, 40, 'I', 'L', 'B', 'M',
                                    'B', 'M', 'H', 'D', 0, 0, 0, 20, 0x01, 0x43, 0x00, 0xFB};
  iff.resize(40, 0);
  // Here the two sizes are 32-bit, high byte first, at offsets 16 and 20. The data ends right
  // after them, so nothing later in the file may be needed for the text.
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13,
                                    'I', 'H', 'D', 'R', 0, 0, 0x01, 0x43, 0, 0, 0x00, 0xFB};
  // Starts with none of the three picture signatures, so the text must leave the size out.
  std::vector<unsigned char> prm(48, 0x40);
  const std::string where = " in " + dir.string();
  EXPECT_EQ(host::SavedText(Write("Mand8.bmp", bmp)), "Saved Mand8.bmp (989 x 729)" + where);
  EXPECT_EQ(host::SavedText(Write("Mand.iff", iff)), "Saved Mand.iff (323 x 251)" + where);
  EXPECT_EQ(host::SavedText(Write("Mand-0001.png", png)), "Saved Mand-0001.png (323 x 251)" + where);
  EXPECT_EQ(host::SavedText(Write("Mand.prm", prm)), "Saved Mand.prm" + where);
  // The signature matches but the data ends before the size fields: the text must fall back to the
  // name alone.
  EXPECT_EQ(host::SavedText(Write("short.bmp", {'B', 'M', 0})), "Saved short.bmp" + where);
  // With the second argument true the directory is not named.
  EXPECT_EQ(host::SavedText(Write("Mand.iff", iff), true),
            "Saved Mand.iff (323 x 251): offered as a download");
}

TEST(StatusLine, ABackendThatShowsItGetsNoticesConsoleLinesAndProgress) {
  std::vector<std::string> lines;
  host::SetBackend(std::make_unique<StatusLines>(&lines));
  HostStatus("Click the drawing window to use its menus");
  host::Pump();
  std::printf("The file Mand.prm can't be found!\n");
  // Text still in the stdio buffer would not have reached the console's stream by the next Pump.
  std::fflush(stdout);
  host::Pump();
  host::SetBackend(nullptr);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Click the drawing window to use its menus");
  EXPECT_EQ(lines[1], "The file Mand.prm can't be found!");

  lines.clear();
  host::SetBackend(std::make_unique<StatusLines>(&lines));
  HostImageStarts(251, HostImageKind::BeyondDoubles);
  HostImageLine(11);
  host::Pump();
  host::SetBackend(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  // Finding the text at position 0 makes this a prefix test: the elapsed time varies, and only its
  // being under one second is fixed.
  EXPECT_EQ(lines[0].rfind("Drawing line 12 of 251, 0.", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(host::kBeyondPrecision), std::string::npos) << lines[0];
}

TEST(StatusText, FactsGiveThePowerCountAndMagnification) {
  struct Case {
    double power;
    int count;
    double magnification;
    const char *text;
  } cases[] = {
      {2, 32, 128, "power 2, count 32, magnification 128"},
      {2.1, 65535, 8192.4, "power 2.1, count 65535, magnification 8192"},
      {7, 8, 999999, "power 7, count 8, magnification 999999"},
      {3, 256, 2.1534e9, "power 3, count 256, magnification 2.15e9"},
      {2, 32, 1.5e300, "power 2, count 32, magnification 1.5e300"},
      {2, 32, -6400, "power 2, count 32, magnification -6400"},  // a box dragged left
  };
  // Magnifications up to 999999 appear as whole numbers (8192.4 gives 8192); the larger ones keep
  // at most three significant digits, with no plus sign or padding in the exponent, so 2.1534e9
  // gives 2.15e9. A negative one keeps its sign.
  for (const Case &c : cases) EXPECT_EQ(host::FactsText(c.power, c.count, c.magnification), c.text);
}

// The image's facts and a note on it follow its progress and its time; what
// the user does that lasts stands in for the progress; a notice stands alone.
TEST(StatusLine, TheImagesFactsNotesAndActivityJoinItsProgress) {
  std::vector<std::string> lines;
  // The title follows at most ten times a second.
  auto show = [] {
    // Slightly more than the tenth of a second between updates, so each call yields its own entry
    // in lines.
    std::this_thread::sleep_for(std::chrono::milliseconds(110));
    host::Pump();
  };
  host::SetBackend(std::make_unique<StatusLines>(&lines));
  HostImageFacts(3, 64, 256);
  HostImageStarts(251, HostImageKind::Doubles);
  HostImageLine(99);
  HostImageNote("Power 3 from line 101 down; above it, power 2");
  show();
  HostActivity("Continuous zoom in, 30 images a second");
  show();
  HostActivity("");
  HostImageDone();
  show();
  HostStatus("Zoom box left: the view is unchanged");
  show();
  HostImageStarts(251, HostImageKind::Doubles);  // the next image has no note
  HostImageDone();
  HostStatus("");
  show();
  host::SetBackend(nullptr);
  ASSERT_EQ(lines.size(), 5u);
  const std::string facts = "power 3, count 64, magnification 256";
  EXPECT_EQ(lines[0].rfind("Drawing line 100 of 251, 0.", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(" s; " + facts + "; Power 3 from line 101 down; above it, power 2"),
            std::string::npos)
      << lines[0];
  EXPECT_EQ(lines[1], "Continuous zoom in, 30 images a second; " + facts +
                          "; Power 3 from line 101 down; above it, power 2");
  // Two show() waits, about 220 ms, lie between the image's start and its end, so the time still
  // begins with 0.
  EXPECT_EQ(lines[2].rfind("Image complete in 0.", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3], "Zoom box left: the view is unchanged");
  // Everything from the first semicolon on must be the facts alone: they carry over to the second
  // image without being given again, while the note does not. Without a semicolon substr throws
  // and the test fails.
  EXPECT_EQ(lines[4].substr(lines[4].find(';')), "; " + facts);
}

// A right click or a shortcut that finds no menu strip anywhere says what to do.
TEST(StatusLine, MenusFoundNowhereGiveTheHint) {
  std::string error;
  ASSERT_TRUE(host::CreateScreen(640, 480, 8, error)) << error;
  // Zeroed, so the window opens at the screen's top left corner, where the click at (50, 50) falls
  // inside its 200 x 100 area; it is never given a menu strip.
  NewWindow nw{};
  nw.Width = 200;
  nw.Height = 100;
  nw.Flags = WFLG_ACTIVATE;
  nw.Type = PUBLICSCREEN;
  Window *plain = OpenWindow(&nw);
  ASSERT_NE(plain, nullptr);
  std::vector<std::string> lines;
  host::SetBackend(std::make_unique<StatusLines>(&lines));
  for (host::InputKind kind : {host::InputKind::ButtonDown, host::InputKind::ButtonUp}) {
    host::InputEvent e{kind};
    e.x = e.y = 50;
    e.button = host::Button::Right;
    host::HandleInput(e);
  }
  host::Pump();
  host::SetBackend(nullptr);
  CloseWindow(plain);
  host::DestroyScreen();
  // Press and release together must give the hint once, not once per event.
  EXPECT_EQ(lines, std::vector<std::string>{"Click the drawing window to use its menus"});
}

// Compares the stream pointer itself, both while the headless backend is set and after it is
// removed, so a redirection left behind would show too.
TEST(StatusLine, WithoutABackendThatShowsItTheConsoleIsLeftAlone) {
  FILE *before = stdout;
  host::SetBackend(host::MakeHeadlessBackend());
  EXPECT_EQ(stdout, before);
  HostStatus("nothing shows this");
  host::Pump();
  host::SetBackend(nullptr);
  EXPECT_EQ(stdout, before);
}

}  // namespace
