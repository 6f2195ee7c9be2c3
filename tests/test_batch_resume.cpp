// orvi --resume in a whole run: the drawing window takes the size the view was
// saved from and Load Parm brings the view back; wrong files are refused.
#include <gtest/gtest.h>
#include <mpfr.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "scenario.h"

#include "batch/batch.h"
#include "deep/view.h"
#include "display/windows.h"
#include "files/prm.h"
#include "shared/iteration.h"
#include "shared/view.h"

namespace {

// mkdtemp replaces the six X's in place, so the returned path lives in pattern and is copied into
// the string before the array goes. A failure gives an empty string.
std::string Folder() {
  char pattern[] = "/tmp/orvi-resume-XXXXXX";
  return mkdtemp(pattern) ? pattern : "";
}

// The bytes count cuts the encoded view short on purpose; it must not exceed PrmSize, the size of
// the array it is read from.
void WriteView(const std::string &path, int bytes) {
  uint8_t prm[PrmSize];
  EncodePrm({700.25, 300.5, 494, 364, 333, 64, 3}, prm);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<char *>(prm), bytes);
}

TEST(BatchResume, TheWindowTakesTheSavedSizeAndTheViewIsLoaded) {
  const std::string folder = Folder();
  WriteView(folder + "/Mand.prm", 48);
  host::Options options;
  ASSERT_TRUE(HeadlessOptions("1100x800x24", {"--exit-after-script"}, options));
  std::string error;
  ASSERT_TRUE(ResumeView(folder + "/Mand.prm", options, error)) << error;
  // ResumeView changes the directory of the whole process, which is why the tests build absolute
  // paths.
  EXPECT_EQ(std::filesystem::current_path(), folder);  // saves go beside the view
  ASSERT_TRUE(MachineStarts(options));
  testing::internal::CaptureStdout();
  EXPECT_EQ(OrviMain(0, nullptr), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // The file holds the centre pixel, not the size: 2 * 494 + 1 = 989 and 2 * 364 + 1 = 729.
  EXPECT_EQ(WWidth, 989);
  EXPECT_EQ(WHeight, 729);
  EXPECT_EQ(XCenter, 700.25);
  EXPECT_EQ(YCenter, 300.5);
  EXPECT_EQ(Factor, 333);
  EXPECT_EQ(MaxCnt, 64);
  EXPECT_EQ(Power, 3);
  EXPECT_EQ(host::MachineStop(), 0);
  std::filesystem::remove_all(folder);
}

// Past the precision of doubles Load Parm takes the view held deep beside
// Mand.prm, and so does --resume.
TEST(BatchResume, TheViewHeldDeepBesideItIsLoadedToo) {
  const std::string folder = Folder();
  const double f = 0x1p200;
  uint8_t prm[PrmSize];
  // At this size a double cannot keep the 494: 494 - 2^198 rounds to -2^198, so by the doubles
  // alone pixel 0 lies at exactly 1/4.
  EncodePrm({494 - 0.25 * f, 364 - 0.5 * f, 494, 364, f, 64, 2}, prm);
  std::ofstream(folder + "/Mand.prm", std::ios::binary)
      .write(reinterpret_cast<char *>(prm), PrmSize);
  std::string hex;
  // Two digits a byte, high half first, so the deep file's prm line repeats the bytes of the
  // Mand.prm just written.
  for (uint8_t b : prm) hex += "0123456789abcdef"[b >> 4], hex += "0123456789abcdef"[b & 15];
  // Pixel (0, 0) a fifth of a pixel off the doubles' own: 1/4 + 0.2 / 2^200 is
  // (1 + 0.8 x 16^-50) / 4.
  std::ofstream(folder + "/Mand.deep") << "orvi deep view\nprm " << hex << "\nview 0x1."
                                       << std::string(50, '0') << "ccccp-2 0x1p-1 0x1p200\n";
  host::Options options;
  ASSERT_TRUE(HeadlessOptions("1100x800x24", {"--exit-after-script"}, options));
  std::string error;
  ASSERT_TRUE(ResumeView(folder + "/Mand.prm", options, error)) << error;
  ASSERT_TRUE(MachineStarts(options));
  EXPECT_EQ(OrviMain(0, nullptr), 0);
  std::string re, im, mag;
  DeepViewCentre({XCenter, YCenter, Factor}, 0, 0, re, im, mag);
  mpfr_t x;
  // The offset is near 2^-202 beside a value of 2^-2, so about 200 bits go before its first digit;
  // 400 leave plenty after it.
  mpfr_init2(x, 400);
  mpfr_set_str(x, re.c_str(), 10, MPFR_RNDN);
  mpfr_sub_d(x, x, 0.25, MPFR_RNDN);
  // Scaled by 2^200 the rest is in pixels: 0.2 when the deep view was loaded, 0 had the doubles
  // alone been used.
  mpfr_mul_d(x, x, f, MPFR_RNDN);
  EXPECT_NEAR(mpfr_get_d(x, MPFR_RNDN), 0.2, 0.01) << re;
  mpfr_clear(x);
  EXPECT_EQ(host::MachineStop(), 0);
  std::filesystem::remove_all(folder);
}

TEST(BatchResume, FilesItCannotResumeAreRefused) {
  const std::string folder = Folder();
  // A whole view under another name, so the name alone is the reason to refuse it.
  WriteView(folder + "/view.prm", 48);
  std::filesystem::create_directory(folder + "/short");
  // 20 of the 48 bytes end inside the third double, well before the factor.
  WriteView(folder + "/short/Mand.prm", 20);
  struct Case {
    std::string file;
    std::string script;
    const char *says;
  } cases[] = {{folder + "/view.prm", "", "named Mand.prm"},
               {folder + "/none/Mand.prm", "", "No such file"},
               {folder + "/short/Mand.prm", "", "no usable view"},
               {"Mand.prm", "some.txt", "--script"}};
  for (const Case &c : cases) {
    host::Options options;
    options.scriptFile = c.script;
    std::string error;
    EXPECT_FALSE(ResumeView(c.file, options, error)) << c.file;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // A refusal must leave no script text behind in the options.
    EXPECT_TRUE(options.scriptText.empty()) << c.file;
  }
  std::filesystem::remove_all(folder);
}

TEST(BatchResume, TheOptionAndItsFileAreTakenOutOfTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    std::string file;
    std::vector<std::string> left;
  } cases[] = {
      {{"orvi", "--resume", "a/Mand.prm", "--scale", "2"}, "a/Mand.prm", {"orvi", "--scale", "2"}},
      {{"orvi", "--resume", "--headless"}, "Mand.prm", {"orvi", "--headless"}},
      {{"orvi", "--headless", "--resume"}, "Mand.prm", {"orvi", "--headless"}}};
  for (Case &c : cases) {
    std::vector<char *> argv;
    // The pointers lead into the strings of c.args, which must stay unchanged while argv is in
    // use.
    for (std::string &a : c.args) argv.push_back(a.data());
    // As in main, a null ends the list and argc leaves it out; in the last case it is what follows
    // --resume.
    argv.push_back(nullptr);
    int argc = static_cast<int>(c.args.size());
    std::string file;
    ASSERT_TRUE(TakeResume(argc, argv.data(), file));
    EXPECT_EQ(file, c.file);
    // TakeResume edits argv and argc in place: the first case goes from 5 arguments to 3.
    EXPECT_EQ(std::vector<std::string>(argv.data(), argv.data() + argc), c.left);
  }
}

}  // namespace
