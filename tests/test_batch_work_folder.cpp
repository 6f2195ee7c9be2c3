// Where a render's runs save their images: TMPDIR when the user names one, else
// memory when it has room for the image, else the system's temporary folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "batch/work_folder.h"

namespace {

namespace fs = std::filesystem;

std::string ParentOf(const std::string &folder) { return fs::path(folder).parent_path().string(); }

bool MemoryFolderUsable() { return access("/dev/shm", W_OK | X_OK) == 0; }

TEST(BatchWorkFolder, TmpdirWhenSetElseMemoryWhenItHasRoom) {
  const std::string chosen = testing::TempDir() + "orvi-work-folder-test";
  fs::create_directories(chosen);
  struct Case {
    const char *tmpdir;  // null: unset
    uint64_t bytes;
    std::string parent;
  };
  const Case cases[] = {
      {chosen.c_str(), 1000, chosen},
      {nullptr, 1000, MemoryFolderUsable() ? "/dev/shm" : fs::temp_directory_path().string()},
      // More than any memory: the temporary folder, as without /dev/shm.
      {nullptr, uint64_t{1} << 60, fs::temp_directory_path().string()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << (c.tmpdir ? c.tmpdir : "(unset)") << " " << c.bytes);
    if (c.tmpdir)
      setenv("TMPDIR", c.tmpdir, 1);
    else
      unsetenv("TMPDIR");
    std::string folder, error;
    ASSERT_TRUE(MakeWorkFolder(c.bytes, folder, error)) << error;
    EXPECT_EQ(fs::path(ParentOf(folder)), fs::path(c.parent));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove_all(folder);
  }
  fs::remove_all(chosen);
}

TEST(BatchWorkFolder, AMissingTmpdirIsNamedNotBypassed) {
  setenv("TMPDIR", "/no/such/folder/for/orvi", 1);
  std::string folder, error;
  EXPECT_FALSE(MakeWorkFolder(1000, folder, error));
  EXPECT_NE(error.find("TMPDIR"), std::string::npos) << error;
  EXPECT_TRUE(folder.empty());
}

// The folders of renders that have ended go when the next one is made; those of
// renders still running, links and folders of other names stay.
TEST(BatchWorkFolder, TheNextRenderRemovesTheFoldersOfEndedOnes) {
  const fs::path chosen = testing::TempDir() + "orvi-work-folder-sweep";
  fs::remove_all(chosen);
  fs::create_directories(chosen / "elsewhere");
  setenv("TMPDIR", chosen.c_str(), 1);
  std::string running, error;
  ASSERT_TRUE(MakeWorkFolder(1000, running, error)) << error;
  std::ofstream(fs::path(running) / "0-Mand.bmp") << "kept";
  fs::create_directory(chosen / "orvi-work-ended");
  std::ofstream(chosen / "orvi-work-ended" / "0-Mand.bmp") << "left by a killed render";
  fs::create_directory(chosen / "orvi-render-other");
  std::ofstream(chosen / "elsewhere" / "file") << "not ours to remove";
  fs::create_directory_symlink(chosen / "elsewhere", chosen / "orvi-work-link");

  std::string next;
  ASSERT_TRUE(MakeWorkFolder(1000, next, error)) << error;
  EXPECT_FALSE(fs::exists(chosen / "orvi-work-ended"));
  EXPECT_TRUE(fs::exists(fs::path(running) / "0-Mand.bmp"));
  EXPECT_TRUE(fs::is_directory(next));
  EXPECT_TRUE(fs::exists(chosen / "orvi-render-other"));
  EXPECT_TRUE(fs::is_symlink(chosen / "orvi-work-link"));
  EXPECT_TRUE(fs::exists(chosen / "elsewhere" / "file"));
  unsetenv("TMPDIR");
  fs::remove_all(chosen);
}

}  // namespace
