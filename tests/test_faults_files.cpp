// Whole sessions whose saves meet a folder that cannot take them: read-only, full,
// a target that is a folder, and targets that are symbolic links. Every save
// either completes in the target's place or says why not and leaves the earlier
// file as it was; the program goes on, the image stays, nothing leaks.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "test_faults_run.h"

namespace {

namespace fs = std::filesystem;
using faults::Bytes;

const std::vector<std::string> kSaved = {"Mand8.bmp", "Mand.iff", "Mand.prm"};

// The three saves, then a screenshot beside the folder.
std::string Session(const fs::path &folder) {
  return "wait 50\nstart\nwait 1\n"
         "menu Project/Save Image (bmp)\nwait 1\nmenu Project/Save Image (iff)\nwait 1000\nmenu "
         "Project/Save Parm\nwait 1\n"
         "screenshot " +
         folder.string() + ".shot.bmp\nmenu Project/Quit\n";
}

class FaultsFiles : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = faults::FreshFolder("files");
    ASSERT_FALSE(folder_.empty());
  }
  void TearDown() override {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    fs::remove(folder_.string() + ".shot.bmp", ignored);
    fs::remove_all(folder_.string() + ".elsewhere", ignored);
  }

  // A small file system of its own in the folder.
  bool Mount(std::string &why) {
    if (mount("tmpfs", folder_.c_str(), "tmpfs", 0, "size=256k") == 0) return mounted_ = true;
    why = std::string("cannot mount a small tmpfs here (") + std::strerror(errno) +
          "): this case needs root with CAP_SYS_ADMIN";
    return false;
  }

  void WriteEarlierFiles() {
    for (const std::string &name : kSaved) faults::WriteBytes(folder_ / name, Bytes(100, 0x5A));
  }

  faults::Run RunSession() {
    faults::Run run = faults::RunOrvi(folder_, Session(folder_), "--screen 640x480x8");
    shot_ = faults::ReadBytes(folder_.string() + ".shot.bmp");
    EXPECT_TRUE(run.exited && run.exitCode == 0) << run.output;
    EXPECT_FALSE(run.Says("not released")) << run.output;
    EXPECT_FALSE(run.Says("fault")) << run.output;
    return run;
  }

  // What a session in an ordinary folder saves and shows.
  void RunSound() {
    fs::path sound = faults::FreshFolder("sound");
    faults::Run run = faults::RunOrvi(sound, Session(sound), "--screen 640x480x8");
    ASSERT_TRUE(run.exited && run.exitCode == 0) << run.output;
    ASSERT_EQ(run.output, "");
    soundFiles_ = run.files;
    soundArea_ = faults::ShotArea(faults::ReadBytes(sound.string() + ".shot.bmp"), 4, 11, 323, 251);
    fs::remove_all(sound);
    fs::remove(sound.string() + ".shot.bmp");
    ASSERT_FALSE(soundArea_.empty());
  }

  // Every save failed with message(file), kept the earlier file and left nothing
  // behind; the image is the one a sound session shows.
  void ExpectEverySaveRefused(const faults::Run &run, const std::function<std::string(const std::string &)> &message) {
    std::string expected;
    for (const std::string &name : kSaved) {
      expected += message(name);
      EXPECT_EQ(*run.File(name), Bytes(100, 0x5A)) << name << " changed";
    }
    EXPECT_EQ(run.output, expected);
    EXPECT_EQ(run.files.size(), kSaved.size() + (mounted_ ? 1 : 0)) << "a file was left behind";
    EXPECT_EQ(faults::ShotArea(shot_, 4, 11, 323, 251), soundArea_);
  }

  fs::path folder_;
  bool mounted_ = false;
  Bytes shot_, soundArea_;
  std::map<std::string, Bytes> soundFiles_;
};

TEST_F(FaultsFiles, ReadOnlyFolder) {
  // A read-only mount stops root too, where taking away the write permission would not.
  std::string why;
  if (!Mount(why)) GTEST_SKIP() << why;
  RunSound();
  WriteEarlierFiles();
  faults::WriteBytes(folder_ / "filler", Bytes{1});  // counted as the mount's extra file
  ASSERT_EQ(mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);
  ExpectEverySaveRefused(RunSession(), [](const std::string &file) {
    return "Couldn't create " + file + ": Read-only file system!\n";
  });
}

TEST_F(FaultsFiles, FullDisk) {
  std::string why;
  if (!Mount(why)) GTEST_SKIP() << why;
  RunSound();
  WriteEarlierFiles();
  {
    std::ofstream filler(folder_ / "filler", std::ios::binary);
    const std::vector<char> block(4096, 0);
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
  }
  ExpectEverySaveRefused(RunSession(), [](const std::string &file) {
    return "Couldn't write " + file + ": No space left on device! Nothing was saved.\n";
  });
}

TEST_F(FaultsFiles, TargetsThatAreFolders) {
  RunSound();
  for (const std::string &name : kSaved) {
    fs::create_directory(folder_ / name);
    faults::WriteBytes(folder_ / name / "kept", Bytes{7});
  }
  faults::Run run = RunSession();
  std::string expected;
  for (const std::string &name : kSaved) {
    expected += "Couldn't create " + name + ": Is a directory!\n";
    EXPECT_TRUE(fs::is_directory(folder_ / name));
    EXPECT_EQ(faults::ReadBytes(folder_ / name / "kept"), Bytes{7});
  }
  EXPECT_EQ(run.output, expected);
  EXPECT_EQ(faults::ShotArea(shot_, 4, 11, 323, 251), soundArea_);
}

// A link to a file elsewhere, a link to a device that takes no bytes, and a link
// to nothing: each save puts a file of its own in the link's place and writes
// nothing through it.
TEST_F(FaultsFiles, TargetsThatAreSymbolicLinks) {
  RunSound();
  const fs::path elsewhere = folder_.string() + ".elsewhere";
  fs::create_directory(elsewhere);
  faults::WriteBytes(elsewhere / "victim", Bytes(100, 0x5A));
  fs::create_symlink(elsewhere / "victim", folder_ / "Mand8.bmp");
  fs::create_symlink("/dev/full", folder_ / "Mand.prm");
  fs::create_symlink(elsewhere / "nothing", folder_ / "Mand.iff");
  faults::Run run = RunSession();
  EXPECT_EQ(run.output, "");
  for (const std::string &name : kSaved) {
    EXPECT_FALSE(fs::is_symlink(folder_ / name)) << name;
    EXPECT_EQ(*run.File(name), soundFiles_.at(name)) << name;
  }
  EXPECT_EQ(faults::ReadBytes(elsewhere / "victim"), Bytes(100, 0x5A));
  EXPECT_FALSE(fs::exists(elsewhere / "nothing"));
  EXPECT_EQ(run.files.size(), kSaved.size()) << "a file was left behind";
}

}  // namespace
