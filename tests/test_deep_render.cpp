// orvi render of deep views, as a user runs it: a view given by --centre and
// --magnification at 10^300, drawn again from its own PNG; a zoom from the
// first image to it, whose video plays and whose frames, some chosen at
// random in each run, each have the colours of brute force in MPFR of the view
// their PNG names (decoded by ImageMagick); a frame drawn on its own has the
// bytes of the same frame of the whole zoom. And past the range of doubles:
// a view at 10^1000 and a zoom to it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/deep_png_check.h"

namespace {

constexpr int W = 48, H = 36, Frames = 40;

std::string Quoted(const std::string &s) { return "'" + s + "'"; }

int Render(const std::string &args) {
  const std::string command = "timeout 120 " + Quoted(ORVI_BINARY) + " render " + args + " -q";
  return std::system(command.c_str());
}

std::string Bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The share of the image's settled pixels with brute force's colour; few
// are left unsettled.
double Agreement(const std::string &path, const uint32_t *colours) {
  const PngAgreement a = AgreeWithBrute(path, colours);
  EXPECT_EQ(a.problem, "");
  EXPECT_GE(a.settled, a.checked * 99 / 100) << path;
  return a.Share();
}

void WriteStartPrm(const std::string &path) {
  // The first image's view as Save Parm keeps it: the origin at the centre
  // pixel (161, 125) of the window, 128 pixels a unit, count 32, power 2.
  const double d[5] = {161, 125, 161, 125, 128};
  unsigned char bytes[48];
  for (int i = 0; i < 5; ++i) {
    uint64_t bits;
    std::memcpy(&bits, &d[i], 8);
    for (int b = 0; b < 8; ++b) bytes[8 * i + b] = static_cast<unsigned char>(bits >> (56 - 8 * b));
  }
  const unsigned char tail[8] = {0, 0, 0, 32, 0, 0, 0, 2};
  std::memcpy(bytes + 40, tail, 8);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<char *>(bytes), 48);
}

TEST(DeepRender, AZoomFromTheFirstImageToTenToThe300) {
  char folder[] = "/tmp/orvi-deep-render-XXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  const std::string dir = folder;
  std::string re, im;
  SpiralCentre(2, "1e300", 0.3, 0.2, MagnitudeBits("1e300") + 200, re, im);
  const std::string size = " --size " + std::to_string(W) + "x" + std::to_string(H);
  ASSERT_EQ(Render("--centre " + re + " " + im + " --magnification 1e300 --count 2000" + size +
                   " -o " + dir + "/end.png"),
            0);
  // The PNG names the view it shows: drawn from it again, the same bytes.
  ASSERT_EQ(Render(dir + "/end.png -o " + dir + "/again.png"), 0);
  EXPECT_EQ(Bytes(dir + "/again.png"), Bytes(dir + "/end.png"));

  WriteStartPrm(dir + "/Mand.prm");
  std::filesystem::create_directory(dir + "/z");
  ASSERT_EQ(Render(dir + "/Mand.prm --to " + dir + "/end.png --frames " + std::to_string(Frames) +
                   size + " -o " + dir + "/z/f.png --video " + dir + "/z.mp4"),
            0);
  EXPECT_EQ(CommandOutput("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                          "stream=nb_read_frames -of csv=p=0 " +
                          dir + "/z.mp4"),
            std::to_string(Frames) + "\n");
  char last[32];
  std::snprintf(last, sizeof last, "/z/f%05d.png", Frames - 1);
  EXPECT_EQ(Bytes(dir + last), Bytes(dir + "/end.png"));

  // Three frames at random, one of them past 10^150, and the first.
  std::random_device seed;
  std::mt19937 pick(seed());
  std::set<int> chosen{0, std::uniform_int_distribution<int>(Frames / 2, Frames - 1)(pick)};
  while (chosen.size() < 4) chosen.insert(std::uniform_int_distribution<int>(1, Frames - 1)(pick));
  const std::vector<uint32_t> colours = CountColours();
  ASSERT_EQ(colours.size(), 65536u);
  for (int k : chosen) {
    char name[32];
    std::snprintf(name, sizeof name, "/z/f%05d.png", k);
    const double share = Agreement(dir + name, colours.data());
    const std::string mag = NamedView(PngChunks(dir + name), W, H).mag;
    std::printf("frame %d (%s px/unit): %.2f %% of its settled pixels with brute force's colour\n",
                k, ShortMagnification(mag).c_str(), 100 * share);
    EXPECT_GE(share, 0.995) << "frame " << k;
  }
  // Frame k on its own: the bytes of the whole zoom's.
  const int k = *chosen.rbegin();
  std::filesystem::create_directory(dir + "/part");
  ASSERT_EQ(Render(dir + "/Mand.prm --to " + dir + "/end.png --frames " + std::to_string(Frames) +
                   " --frames " + std::to_string(k) + ":" + std::to_string(k) + size + " -o " +
                   dir + "/part/f.png"),
            0);
  char name[32];
  std::snprintf(name, sizeof name, "f%05d.png", k);
  EXPECT_EQ(Bytes(dir + "/part/" + name), Bytes(dir + "/z/" + name)) << "frame " << k;
  std::filesystem::remove_all(dir);
}

// Past the range of doubles: a view at 10^1000 given by its numbers, drawn
// again from its PNG, and a zoom to it from 10^250 whose middle frame lies
// near 10^625; each has the colours of brute force.
TEST(DeepRender, PastTheRangeOfDoubles) {
  char folder[] = "/tmp/orvi-deep-far-XXXXXX";
  ASSERT_TRUE(mkdtemp(folder));
  const std::string dir = folder;
  const std::string size = " --size 16x12 --power 3 --count 4000";
  std::string re, im;
  SpiralCentre(3, "1e1000", 0.3, 0.2, MagnitudeBits("1e1000") + 200, re, im);
  ASSERT_EQ(Render("--centre " + re + " " + im + " --magnification 1e1000" + size + " -o " + dir +
                   "/end.png"),
            0);
  EXPECT_EQ(PngChunks(dir + "/end.png").at("Orvi deep magnification"), "1e1000");
  ASSERT_EQ(Render(dir + "/end.png -o " + dir + "/again.png"), 0);
  EXPECT_EQ(Bytes(dir + "/again.png"), Bytes(dir + "/end.png"));
  ASSERT_EQ(Render("--centre " + re + " " + im + " --magnification 1e250" + size + " -o " + dir +
                   "/start.png"),
            0);
  std::filesystem::create_directory(dir + "/z");
  ASSERT_EQ(Render(dir + "/start.png --to " + dir + "/end.png --frames 3 -o " + dir + "/z/f.png"),
            0);
  EXPECT_EQ(Bytes(dir + "/z/f00002.png"), Bytes(dir + "/end.png"));
  const std::string middle = NamedView(PngChunks(dir + "/z/f00001.png"), 16, 12).mag;
  const double digits = std::log10(std::stod(middle.substr(0, middle.find('e')))) +
                        std::stod(middle.substr(middle.find('e') + 1));
  EXPECT_NEAR(digits, 625, 1e-9) << middle;
  const std::vector<uint32_t> colours = CountColours();
  ASSERT_EQ(colours.size(), 65536u);
  for (const char *name : {"/end.png", "/z/f00001.png"})
    EXPECT_GE(Agreement(dir + name, colours.data()), 0.995) << name;
  std::filesystem::remove_all(dir);
}

}  // namespace
