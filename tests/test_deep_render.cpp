// orvi render of deep views, as a user runs it: a view given by --centre and
// --magnification at 10^300, drawn again from its own PNG; a zoom from the
// first image to it, whose video plays and whose frames, some chosen at
// random in each run, each have the colours of brute force in MPFR of the view
// their PNG names (decoded by ImageMagick); a frame drawn on its own has the
// bytes of the same frame of the whole zoom. And past the range of doubles:
// a view at 10^1000 and a zoom to it.
#include <gtest/gtest.h>
#include <mpfr.h>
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

#include "machine.h"

#include "deep/centre.h"
#include "formats/png.h"
#include "image/image.h"
#include "palette/palette.h"
#include "tests/deep_brute.h"

namespace {

constexpr int W = 48, H = 36, Frames = 40;

std::string Quoted(const std::string &s) { return "'" + s + "'"; }

int Render(const std::string &args) {
  const std::string command = "timeout 120 " + Quoted(ORVI_BINARY) + " render " + args + " -q";
  return std::system(command.c_str());
}

std::string Output(const std::string &command) {
  std::string out;
  FILE *p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}

std::string Bytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

PngText Chunks(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  PngText text;
  int w = 0, h = 0;
  std::string error;
  PngReadText(
      [&](uint8_t *bytes, size_t count) {
        in.read(reinterpret_cast<char *>(bytes), static_cast<std::streamsize>(count));
        return static_cast<long>(in.gcount());
      },
      w, h, text, error);
  return text;
}

// The view an image's PNG of width x height names, as brute force draws it.
DeepTestView NamedView(const PngText &text, int width = W, int height = H) {
  DeepTestView v{
      "",    "",    "", std::stoi(text.at("Orvi count")), std::stoi(text.at("Orvi power")),
      width, height};
  if (text.count("Orvi deep centre")) {
    const std::string &centre = text.at("Orvi deep centre");
    v.re = centre.substr(0, centre.find(' '));
    v.im = centre.substr(centre.find(' ') + 1);
    v.mag = text.at("Orvi deep magnification");
    return v;
  }
  double x = 0, y = 0, f = 0;
  std::sscanf(text.at("Orvi origin").c_str(), "%lf %lf", &x, &y);
  f = std::stod(text.at("Orvi magnification"));
  const DeepCentre c = DoublesCentre(x, y, f, width / 2, height / 2);
  v.re = c.re;
  v.im = c.im;
  v.mag = c.mag;
  return v;
}

long MagnitudeBits(const std::string &mag) {
  mpfr_t m;
  mpfr_init2(m, 64);
  mpfr_set_str(m, mag.c_str(), 10, MPFR_RNDN);
  const long e = std::max<long>(mpfr_get_exp(m), 0);
  mpfr_clear(m);
  return e;
}

// The share of the image's pixels with the colour of brute force's count,
// of the pixels whose count brute force settles: the same at two
// precisions (a pixel whose orbit passes close to a repelling point needs
// more bits than its magnification's). Few pixels are left unsettled.
double Agreement(const std::string &path, const uint32_t *colours, int width = W, int height = H) {
  const DeepTestView v = NamedView(Chunks(path), width, height);
  const std::string rgb = Output("convert " + Quoted(path) + " rgb:-");
  const size_t pixels = static_cast<size_t>(width) * height;
  EXPECT_EQ(rgb.size(), 3 * pixels) << path;
  if (rgb.size() != 3 * pixels) return 0;
  const long bits = MagnitudeBits(v.mag) + 96;
  const std::vector<uint16_t> brute = BruteImage(v, bits), finer = BruteImage(v, bits + 512);
  size_t agree = 0, settled = 0;
  for (size_t p = 0; p < pixels; ++p) {
    if (brute[p] != finer[p]) continue;
    ++settled;
    const uint32_t c = colours[brute[p]];
    const auto *px = reinterpret_cast<const uint8_t *>(rgb.data()) + 3 * p;
    agree += px[0] == ((c >> 16) & 0xFF) && px[1] == ((c >> 8) & 0xFF) && px[2] == (c & 0xFF);
  }
  EXPECT_GE(settled, pixels * 99 / 100) << path;
  return settled ? static_cast<double>(agree) / static_cast<double>(settled) : 0;
}

// The colours of the counts on a true-colour screen of the first palette.
std::vector<uint32_t> CountColours() {
  host::Options options;
  options.backend = host::Backend::Headless;
  options.clock = host::ClockMode::Fast;
  options.screenWidth = 640;
  options.screenHeight = 480;
  options.screenDepth = 24;
  options.endSignals = false;
  std::string error;
  EXPECT_TRUE(host::MachineStart(options, error)) << error;
  EXPECT_TRUE(PrepareImage(ImageView{}, error)) << error;
  std::vector<uint32_t> colours(ColorTable32, ColorTable32 + 65536);
  EndImages();
  EXPECT_EQ(host::MachineStop(), 0);
  return colours;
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
  EXPECT_EQ(Output("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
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
  for (int k : chosen) {
    char name[32];
    std::snprintf(name, sizeof name, "/z/f%05d.png", k);
    const double share = Agreement(dir + name, colours.data());
    const std::string mag = NamedView(Chunks(dir + name)).mag;
    std::printf(
        "frame %d (%.6s%s px/unit): %.2f %% of its settled pixels with brute force's colour\n", k,
        mag.c_str(), mag.substr(mag.find('e')).c_str(), 100 * share);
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
  constexpr int w = 16, h = 12;
  const std::string size = " --size 16x12 --power 3 --count 4000";
  std::string re, im;
  SpiralCentre(3, "1e1000", 0.3, 0.2, MagnitudeBits("1e1000") + 200, re, im);
  ASSERT_EQ(Render("--centre " + re + " " + im + " --magnification 1e1000" + size + " -o " + dir +
                   "/end.png"),
            0);
  EXPECT_EQ(Chunks(dir + "/end.png").at("Orvi deep magnification"), "1e1000");
  ASSERT_EQ(Render(dir + "/end.png -o " + dir + "/again.png"), 0);
  EXPECT_EQ(Bytes(dir + "/again.png"), Bytes(dir + "/end.png"));
  ASSERT_EQ(Render("--centre " + re + " " + im + " --magnification 1e250" + size + " -o " + dir +
                   "/start.png"),
            0);
  std::filesystem::create_directory(dir + "/z");
  ASSERT_EQ(Render(dir + "/start.png --to " + dir + "/end.png --frames 3 -o " + dir + "/z/f.png"),
            0);
  EXPECT_EQ(Bytes(dir + "/z/f00002.png"), Bytes(dir + "/end.png"));
  const std::string middle = NamedView(Chunks(dir + "/z/f00001.png"), w, h).mag;
  const double digits = std::log10(std::stod(middle.substr(0, middle.find('e')))) +
                        std::stod(middle.substr(middle.find('e') + 1));
  EXPECT_NEAR(digits, 625, 1e-9) << middle;
  const std::vector<uint32_t> colours = CountColours();
  for (const char *name : {"/end.png", "/z/f00001.png"})
    EXPECT_GE(Agreement(dir + name, colours.data(), w, h), 0.995) << name;
  std::filesystem::remove_all(dir);
}

}  // namespace
