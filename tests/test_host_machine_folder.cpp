// The working folder: --dir refuses what is not a writable folder, --pictures
// finds the XDG pictures folder or home, and the entry moves there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine.h"

#include "main/folder.h"
#include "main/options.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a scratch folder with a home of its own inside, so the pictures lookup reads
// only what the test wrote. Environment and current folder belong to the whole process: SetUp
// saves them before changing anything and TearDown puts them back.
class MachineFolder : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep runs at the same time apart; a leftover of the same name is
    // cleared before use.
    folder_ = fs::path(testing::TempDir()) /
              ("orvi_folder_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "home" / ".config");
    start_ = fs::current_path();
    // Both must be kept before the changes below, or TearDown would restore the test's own values.
    Keep("HOME");
    Keep("XDG_CONFIG_HOME");
    setenv("HOME", Home().c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    // Leave the scratch tree before deleting it: the entry test ends with its current folder in
    // there.
    fs::current_path(start_);
    // An empty saved value stands for a variable that was not set.
    for (auto &[name, value] : saved_)
      value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
    // Only one test makes "locked"; the error code keeps its absence from throwing in the others.
    fs::permissions(folder_ / "locked", fs::perms::owner_all, fs::perm_options::add,
                    ignored_);
    fs::remove_all(folder_);
  }

  void Keep(const std::string &name) {
    // Copied into a string at once, as a later setenv may invalidate the pointer.
    const char *value = std::getenv(name.c_str());
    saved_.emplace_back(name, value ? value : "");
  }
  std::string Home() const { return (folder_ / "home").string(); }
  // Each call truncates the file, so a case never sees the lines of the one before.
  void UserDirs(const std::string &lines) const {
    std::ofstream(folder_ / "home" / ".config" / "user-dirs.dirs") << lines;
  }
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (auto &entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename());
    // Directory order is unspecified; sorting lets the result be compared with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder_, start_;
  std::vector<std::pair<std::string, std::string>> saved_;
  std::error_code ignored_;
};

TEST_F(MachineFolder, OnlyAWritableFolderIsTakenAndTheCheckLeavesNothing) {
  std::ofstream(folder_ / "file") << "x";
  fs::create_directory(folder_ / "locked");
  fs::permissions(folder_ / "locked", fs::perms(0555));
  struct Case {
    std::string path;
    bool ok;
    const char *says;
  };
  // For root the "locked" row expects success, and its message is then not looked at.
  const bool root = ::geteuid() == 0;  // the superuser writes where the mode forbids
  const Case cases[] = {
      {folder_.string(), true, ""},
      {(folder_ / "missing").string(), false, "there is no folder"},
      {"", false, "there is no folder"},
      {(folder_ / "file").string(), false, "is not a folder"},
      {(folder_ / "locked").string(), root, "can't save in"},
      {"/proc", false, "can't save in \"/proc\": its file system takes no new files"},
  };
  for (const Case &c : cases) {
    std::string error;
    EXPECT_EQ(host::WritableFolder(c.path, error), c.ok) << c.path;
    if (!c.ok) {
      EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix.
      EXPECT_EQ(error.rfind("--dir: ", 0), 0u) << error;
    }
  }
  // A probe file left behind, or "missing" being created, would show up here.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"file", "home", "locked"}));
  EXPECT_TRUE(fs::is_empty(folder_ / "locked"));
}

TEST_F(MachineFolder, PicturesComeFromTheUserDirsElseHome) {
  fs::create_directories(folder_ / "home" / "Bilder");
  fs::create_directories(folder_ / "elsewhere");
  // It has to exist: otherwise the fallback for missing folders would also give home and hide a
  // wrong expansion.
  fs::create_directories(folder_ / "homeBilder");  // what "$HOMEBilder" must not name
  struct Case {
    std::string userDirs;
    std::string expected;
  };
  // The music row names a folder that exists, so only its key can rule it out.
  const Case cases[] = {
      {"# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       Home() + "/Bilder"},
      {"XDG_PICTURES_DIR=\"" + (folder_ / "elsewhere").string() + "\"\n",
       (folder_ / "elsewhere").string()},
      {"XDG_PICTURES_DIR=\"$HOME/Missing\"\n", Home()},  // named but not there
      {"XDG_PICTURES_DIR=\"relative/path\"\n", Home()},  // not a form the file may hold
      {"XDG_PICTURES_DIR=\"$HOMEBilder\"\n", Home()},  // $HOME only as a whole word
      {"XDG_MUSIC_DIR=\"$HOME/Bilder\"\n", Home()},
      {"", Home()},
  };
  for (const Case &c : cases) {
    UserDirs(c.userDirs);
    EXPECT_EQ(host::PicturesFolder(), c.expected) << c.userDirs;
  }
  // XDG_CONFIG_HOME moves the file.
  fs::create_directories(folder_ / "config");
  std::ofstream(folder_ / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  // Emptying the file under home proves that the answer comes from the moved one, whose $HOME
  // still means the home folder.
  UserDirs("");
  setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
  EXPECT_EQ(host::PicturesFolder(), Home() + "/Bilder");
  // No home at all: the current folder stays.
  unsetenv("HOME");
  // The moved file is still found, but its $HOME has nothing to stand for.
  EXPECT_EQ(host::PicturesFolder(), "");
}

TEST_F(MachineFolder, TheEntryMovesToDirElsePicturesElseStays) {
  fs::create_directories(folder_ / "home" / "Pictures");
  fs::create_directories(folder_ / "chosen");
  UserDirs("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
  std::string error;
  // One options object gathers the choices step by step: none, then pictures, then pictures and a
  // folder together.
  host::Options options;
  ASSERT_TRUE(host::EnterFolder(options, error));
  EXPECT_EQ(fs::current_path(), start_);
  options.pictures = true;
  ASSERT_TRUE(host::EnterFolder(options, error)) << error;
  EXPECT_EQ(fs::current_path(), folder_ / "home" / "Pictures");
  // Pictures stays set, so arriving in "chosen" shows that the named folder wins.
  options.folder = (folder_ / "chosen").string();
  ASSERT_TRUE(host::EnterFolder(options, error)) << error;
  EXPECT_EQ(fs::current_path(), folder_ / "chosen");
  fs::remove(folder_ / "chosen");
  // A named folder that is gone is an error, even though the pictures folder is still there to
  // fall back on.
  EXPECT_FALSE(host::EnterFolder(options, error));
  EXPECT_NE(error.find("chosen"), std::string::npos) << error;
}

TEST_F(MachineFolder, TheCommandLineChecksDirAndTakesPicturesAndVersion) {
  auto parse = [](std::vector<std::string> args, host::Options &options, std::string &error) {
    args.insert(args.begin(), "orvi");
    std::vector<char *> argv;
    // Pointers are taken only after the program name is inserted, since inserting moves the
    // strings. Four arguments thus give a count of five.
    for (auto &a : args) argv.push_back(a.data());
    bool help = false;
    return host::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, help, error);
  };
  host::Options options;
  std::string error;
  ASSERT_TRUE(parse({"--dir", folder_.string(), "--pictures", "--version"}, options, error))
      << error;
  EXPECT_EQ(options.folder, folder_.string());
  EXPECT_TRUE(options.pictures);
  EXPECT_TRUE(options.version);
  // Fresh options, so nothing from the first parse carries over; this call also uses the "=" form
  // instead of two arguments.
  host::Options refused;
  EXPECT_FALSE(parse({"--dir=" + (folder_ / "missing").string()}, refused, error));
  EXPECT_EQ(error, "--dir: there is no folder \"" + (folder_ / "missing").string() + "\"");
}

}  // namespace
