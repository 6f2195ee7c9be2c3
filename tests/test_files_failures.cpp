// Saves that cannot be completed: a full disk, a read-only folder, a file size
// limit and a target that is a folder. Each is reported with the file's name and
// the reason, keeps the earlier file as it was and leaves nothing behind.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "inspect.h"
#include "test_files_machine.h"

#include "files/bmp.h"
#include "files/iff.h"
#include "files/prm.h"

namespace {

struct Writer {
  const char *file;
  void (*command)();
};
const Writer kWriters[] = {{"Mand8.bmp", SaveBMP}, {"Mand.iff", Save}, {"Mand.prm", SaveP}};

std::set<std::string> Names() {
  std::set<std::string> names;
  for (auto &entry : std::filesystem::directory_iterator(".")) names.insert(entry.path().filename());
  return names;
}

class FilesFailures : public FilesTest {
 protected:
  void TearDown() override {
    if (mounted_) {
      std::filesystem::current_path(folder_);
      umount2("disk", MNT_DETACH);
    }
    FilesTest::TearDown();
  }

  // A small file system of its own in folder_/disk, made the current directory.
  bool MountSmallDisk(std::string &why) {
    std::filesystem::create_directory("disk");
    if (mount("tmpfs", "disk", "tmpfs", 0, "size=256k") != 0) {
      why = std::string("cannot mount a small tmpfs here (") + std::strerror(errno) +
            "): these cases need root with CAP_SYS_ADMIN";
      return false;
    }
    mounted_ = true;
    std::filesystem::current_path("disk");
    return true;
  }

  // Earlier files of every writer, which a failed save must keep.
  void WriteEarlierFiles() {
    for (const Writer &w : kWriters) WriteAll(w.file, Bytes(100, 0x5A));
  }

  // Runs every writer; each must print exactly its expected message and keep
  // the earlier file and the folder as they were.
  void ExpectEveryWriterFails(const std::function<std::string(const char *)> &message) {
    const std::set<std::string> names = Names();
    for (const Writer &w : kWriters) {
      SCOPED_TRACE(w.file);
      long blocks = host::OutstandingBlocks();
      EXPECT_EQ(Console(w.command), message(w.file));
      EXPECT_EQ(ReadAll(w.file), Bytes(100, 0x5A)) << "the earlier file changed";
      EXPECT_EQ(Names(), names) << "a file was left behind";
      EXPECT_EQ(host::OutstandingBlocks(), blocks);
    }
  }

  void DrawSomething() {
    DrawPens([](int x, int y) { return PatternPen(x, y, 256); });
  }

  bool mounted_ = false;
};

TEST_F(FilesFailures, FullDisk) {
  std::string why;
  if (!MountSmallDisk(why)) GTEST_SKIP() << why;
  ASSERT_TRUE(Start("800x600x8", 345, 240));
  DrawSomething();
  WriteEarlierFiles();
  {  // fill what is left
    std::ofstream filler("filler", std::ios::binary);
    const Bytes block(4096, 0);
    while (filler.write(reinterpret_cast<const char *>(block.data()), block.size())) filler.flush();
  }
  ExpectEveryWriterFails([](const char *file) {
    return std::string("Couldn't write ") + file + ": No space left on device! Nothing was saved.\n";
  });
}

TEST_F(FilesFailures, ReadOnlyFolder) {
  // A read-only mount stops root too, where a folder without write permission
  // would not.
  std::string why;
  if (!MountSmallDisk(why)) GTEST_SKIP() << why;
  ASSERT_TRUE(Start("800x600x8", 345, 240));
  DrawSomething();
  WriteEarlierFiles();
  ASSERT_EQ(mount(nullptr, ".", nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
  ExpectEveryWriterFails([](const char *file) {
    return std::string("Couldn't create ") + file + ": Read-only file system!\n";
  });
}

TEST_F(FilesFailures, FileSizeLimitMidWay) {
  // The limit stops every writer part of the way through, as a disk that fills
  // during the save would; it needs no privileges.
  ASSERT_TRUE(Start("800x600x8", 345, 240));
  DrawSomething();
  WriteEarlierFiles();
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = 40;  // less than the 48 bytes of the parameter file
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  ExpectEveryWriterFails([](const char *file) {
    return std::string("Couldn't write ") + file + ": File too large! Nothing was saved.\n";
  });
  setrlimit(RLIMIT_FSIZE, &old);
}

TEST_F(FilesFailures, TargetThatIsAFolder) {
  ASSERT_TRUE(Start("800x600x8", 345, 240));
  for (const Writer &w : kWriters) {
    SCOPED_TRACE(w.file);
    std::filesystem::create_directory(w.file);
    WriteAll(std::string(w.file) + "/kept", Bytes{7});
    EXPECT_EQ(Console(w.command), std::string("Couldn't create ") + w.file + ": Is a directory!\n");
    EXPECT_EQ(ReadAll(std::string(w.file) + "/kept"), Bytes{7});
  }
}

}  // namespace
