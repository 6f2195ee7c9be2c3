// dos files: reading regular files only, and saves that either complete or
// leave the old file exactly as it was.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dos.h"
#include "internal.h"
#include "machine.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder of its own, so what the dos calls leave on disk can be checked
// name by name. Nothing is shared between tests through the file system.
class MachineFiles : public testing::Test {
 protected:
  void SetUp() override {
    // The process number and the test's name together keep apart test programs running at the same
    // time. A leftover folder with the same name is cleared first.
    folder_ = fs::path(testing::TempDir()) /
              ("orvi_files_" + std::to_string(::getpid()) + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // A folder without its owner's permissions could not be emptied, so they are given back before
    // it is removed.
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(folder_);
  }

  std::string Path(const std::string &name) const { return (folder_ / name).string(); }

  // The unnamed stream is closed at the end of the statement, so the text is in the file when this
  // returns.
  static void Put(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // A missing file reads as an empty string, so comparing with text that is not empty also shows
  // that the file exists.
  static std::string Get(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Only the names given: no fresh file was left behind.
  void ExpectOnly(std::initializer_list<std::string> names) const {
    // Names in a folder are unique, so finding each entry among the expected names and then
    // matching the count shows that none is missing either.
    size_t count = 0;
    for (auto &entry : fs::directory_iterator(folder_)) {
      ++count;
      EXPECT_NE(std::find(names.begin(), names.end(), entry.path().filename().string()),
                names.end())
          << "left behind: " << entry.path();
    }
    EXPECT_EQ(count, names.size());
  }

  // True only if Write took the whole text and Close then succeeded. A failed Open returns false
  // with nothing to close.
  static bool Save(const std::string &path, const std::string &text) {
    BPTR file = Open(path.c_str(), MODE_NEWFILE);
    if (!file) return false;
    bool wrote = Write(file, text.data(), static_cast<int32_t>(text.size())) ==
                 static_cast<int32_t>(text.size());
    // Close stands first so that it runs even after a short write; the other order would leave the
    // handle open.
    return Close(file) && wrote;
  }

  fs::path folder_;
};

TEST_F(MachineFiles, ReadingTakesOnlyRegularFiles) {
  Put(Path("Mand.prm"), "0123456789");
  BPTR file = Open(Path("Mand.prm").c_str(), MODE_OLDFILE);
  ASSERT_NE(file, 0);
  char buffer[16] = {};
  EXPECT_EQ(Read(file, buffer, 4), 4);
  EXPECT_EQ(Read(file, buffer + 4, 16), 6);
  EXPECT_EQ(Read(file, buffer, 16), 0);
  EXPECT_EQ(std::string(buffer), "0123456789");
  EXPECT_EQ(Write(file, "x", 1), -1) << "a file opened for reading takes no writes";
  EXPECT_EQ(IoErr(), EBADF);
  EXPECT_TRUE(Close(file));

  // Each refusal names what is there instead of a file.
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
  struct Case {
    std::string name;
    // Kept as a string because strerror may reuse its buffer at the next call.
    std::string reason;
  };
  // Nobody opens the pipe for writing, so an ordinary blocking open for reading would hang here;
  // the refusal has to come without waiting.
  const Case refused[] = {{Path("missing"), std::strerror(ENOENT)},
                          {folder_.string(), std::strerror(EISDIR)},
                          {Path("pipe"), "Is a named pipe, not a file"},
                          {"/dev/null", "Is a device, not a file"},
                          {"", std::strerror(ENOENT)}};
  for (const Case &c : refused) {
    EXPECT_EQ(Open(c.name.c_str(), MODE_OLDFILE), 0) << c.name;
    EXPECT_EQ(IoErrText(IoErr()), c.reason) << c.name;
  }
}

TEST_F(MachineFiles, ANewFileTakesTheTargetsPlaceOnlyAtClose) {
  Put(Path("Mand.bmp"), "old picture");
  std::vector<std::pair<std::string, bool>> closed;
  // The observer is called from within Close. It refers to the local list, so it is taken away
  // before the test ends, but only after the reading handle is closed, which would otherwise go
  // unnoticed.
  host::SetFileObserver([&](const std::string &name, bool whole) {
    closed.emplace_back(name, whole);
    EXPECT_EQ(Get(Path("Mand.bmp")), "new picture") << "told before the file is in place";
  });
  mode_t mask = ::umask(022);
  BPTR file = Open(Path("Mand.bmp").c_str(), MODE_NEWFILE);
  ASSERT_NE(file, 0);
  EXPECT_EQ(Write(file, "new ", 4), 4);
  EXPECT_EQ(Get(Path("Mand.bmp")), "old picture") << "the old file stays while saving";
  // Unnamed while it is written: a program killed now leaves nothing behind.
  ExpectOnly({"Mand.bmp"});
  EXPECT_EQ(Write(file, "picture", 7), 7);
  // Writing nothing is no error, even from a null pointer, and does not spoil the save.
  EXPECT_EQ(Write(file, nullptr, 0), 0);
  EXPECT_TRUE(Close(file));
  EXPECT_EQ(Get(Path("Mand.bmp")), "new picture");
  EXPECT_EQ(fs::status(Path("Mand.bmp")).permissions() & fs::perms::all,
            fs::perms(0644));
  ExpectOnly({"Mand.bmp"});
  ::umask(mask);
  // Reading a file is no news.
  BPTR read = Open(Path("Mand.bmp").c_str(), MODE_OLDFILE);
  ASSERT_NE(read, 0);
  EXPECT_TRUE(Close(read));
  host::SetFileObserver(nullptr);
  EXPECT_EQ(closed, (std::vector<std::pair<std::string, bool>>{{Path("Mand.bmp"), true}}));

  const auto &done = host::CompletedFiles();
  ASSERT_FALSE(done.empty());
  EXPECT_EQ(done.back().name, Path("Mand.bmp"));
  // 4 bytes and 7 bytes make 11; the empty write adds none.
  EXPECT_EQ(done.back().bytes, 11);
}

// MODE_NEWONLY never takes the place of anything: a name that is there is
// refused at Open, one taken while the file is written at Close, where the new
// file is lost and what took the name stays.
TEST_F(MachineFiles, ANewOnlyFileNeverTakesAPlace) {
  Put(Path("taken.png"), "the user's");
  ASSERT_EQ(::symlink("nowhere", Path("link.png").c_str()), 0);
  for (const char *name : {"taken.png", "link.png"}) {
    EXPECT_EQ(Open(Path(name).c_str(), MODE_NEWONLY), 0) << name;
    EXPECT_EQ(IoErr(), EEXIST) << name;
  }
  BPTR file = Open(Path("free.png").c_str(), MODE_NEWONLY);
  ASSERT_NE(file, 0);
  EXPECT_EQ(Write(file, "new", 3), 3);
  EXPECT_TRUE(Close(file));
  EXPECT_EQ(Get(Path("free.png")), "new");

  file = Open(Path("raced.png").c_str(), MODE_NEWONLY);
  ASSERT_NE(file, 0);
  EXPECT_EQ(Write(file, "new", 3), 3);
  Put(Path("raced.png"), "came first");
  EXPECT_FALSE(Close(file));
  EXPECT_EQ(IoErr(), EEXIST);
  EXPECT_EQ(Get(Path("raced.png")), "came first");
  EXPECT_EQ(Get(Path("taken.png")), "the user's");
  ExpectOnly({"taken.png", "link.png", "free.png", "raced.png"});
}

// A save replaces the file: its mode and owner stay, a hard link to the old
// file keeps the old contents.
TEST_F(MachineFiles, AReplacedFileKeepsItsModeAndOwner) {
  Put(Path("Mand8.bmp"), "old picture");
  fs::create_hard_link(Path("Mand8.bmp"), Path("linked"));
  // The usual mask of 022 would give a fresh file 0644, so 0600 afterwards shows that the mode
  // came from the old file.
  ASSERT_EQ(::chmod(Path("Mand8.bmp").c_str(), 0600), 0);
  // Only the superuser may give a file away, so the owner is checked only then.
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(Path("Mand8.bmp").c_str(), 65534, 65534), 0);
  }
  ASSERT_TRUE(Save(Path("Mand8.bmp"), "new picture"));
  struct stat info{};
  ASSERT_EQ(::stat(Path("Mand8.bmp").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  if (root) {
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
  }
  EXPECT_EQ(Get(Path("Mand8.bmp")), "new picture");
  // Both names stood for one file. Writing into it in place would have changed this one too.
  EXPECT_EQ(Get(Path("linked")), "old picture");
  ExpectOnly({"Mand8.bmp", "linked"});
}

// The run that ends at once (asked twice to close) drops what it was saving.
TEST_F(MachineFiles, DroppedUnfinishedFilesLeaveTheOldOnesAsTheyWere) {
  Put(Path("Mand.bmp"), "old picture");
  Put(Path("Mand.prm"), "old view");
  BPTR picture = Open(Path("Mand.bmp").c_str(), MODE_NEWFILE);
  BPTR view = Open(Path("Mand.prm").c_str(), MODE_OLDFILE);
  ASSERT_NE(picture, 0);
  ASSERT_NE(view, 0);
  EXPECT_EQ(Write(picture, "half a", 6), 6);
  // Takes the place of Close, which would have put the half picture over the old one.
  host::DropUnfinishedFiles();
  EXPECT_EQ(Get(Path("Mand.bmp")), "old picture");
  EXPECT_EQ(Get(Path("Mand.prm")), "old view");
  ExpectOnly({"Mand.bmp", "Mand.prm"});
  EXPECT_FALSE(Close(picture)) << "the handles are gone";
  EXPECT_FALSE(Close(view));
}

TEST_F(MachineFiles, ASymbolicLinkIsReplacedNotFollowed) {
  Put(Path("elsewhere"), "keep me");
  fs::create_symlink(Path("elsewhere"), Path("Mand.prm"));
  ASSERT_TRUE(Save(Path("Mand.prm"), "params"));
  // Following the link would have left it standing and written the text into the other file.
  EXPECT_FALSE(fs::is_symlink(Path("Mand.prm")));
  EXPECT_EQ(Get(Path("Mand.prm")), "params");
  EXPECT_EQ(Get(Path("elsewhere")), "keep me");
}

TEST_F(MachineFiles, TargetsThatCannotBeReplacedAreRefusedAtOpen) {
  fs::create_directory(Path("Mand.bmp"));
  ASSERT_EQ(::mkfifo(Path("Mand.iff").c_str(), 0600), 0);
  struct Case {
    std::string name;
    std::string reason;
  };
  const Case cases[] = {
      {Path("Mand.bmp"), std::strerror(EISDIR)},  // a folder of that name
      {"/dev/full", "Is a device, not a file"},   // a device is never replaced
      {Path("Mand.iff"), "Is a named pipe, not a file"},
      {Path("no/such/folder/x"), std::strerror(ENOENT)},  // nowhere to put it
      {"/proc/Mand.bmp", "The folder's file system takes no new files"},  // there, but not for files
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Open(c.name.c_str(), MODE_NEWFILE), 0) << c.name;
    EXPECT_EQ(IoErrText(IoErr()), c.reason) << c.name;
  }
  EXPECT_TRUE(fs::is_directory(Path("Mand.bmp")));
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
  EXPECT_TRUE(fs::is_fifo(Path("Mand.iff")));
  ExpectOnly({"Mand.bmp", "Mand.iff"});
}

// What Open says of a new file in the folder, asked by a user of no privileges
// (the superuser writes anywhere a mode forbids): the test runs it in a child.
std::string ReasonAsNobody(const std::string &path) {
  // The child's memory is separate from the test's, so the reason comes back through a pipe.
  int pipe[2];
  if (::pipe(pipe) != 0) return "no pipe";
  pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    std::string reason = "opened";
    // The group goes first: once the user is changed, the process may no longer change its group.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) reason = "no setuid";
    else if (BPTR file = Open(path.c_str(), MODE_NEWFILE); !file) reason = IoErrText(IoErr());
    if (::write(pipe[1], reason.data(), reason.size()) < 0) _exit(1);
    // Leaves without running the exit handlers or flushing the output buffers copied from the test
    // program.
    _exit(0);
  }
  ::close(pipe[1]);
  char buffer[256];
  // A child that dies without writing gives end of file, hence "nothing". That works only because
  // the parent has closed its own writing end.
  ssize_t got = ::read(pipe[0], buffer, sizeof buffer);
  ::close(pipe[0]);
  ::waitpid(child, nullptr, 0);
  return got > 0 ? std::string(buffer, static_cast<size_t>(got)) : "nothing";
}

TEST_F(MachineFiles, AFolderThatCannotBeWrittenKeepsTheOldFile) {
  // A file anyone may write, in a folder nobody but its owner may.
  Put(Path("Mand.iff"), "old");
  // With the file itself open to all, only the folder can be the reason for the refusal.
  ASSERT_EQ(::chmod(Path("Mand.iff").c_str(), 0666), 0);
  fs::permissions(folder_, fs::perms(0755));
  EXPECT_EQ(ReasonAsNobody(Path("Mand.iff")), "Permission denied: the folder can't be written");
  EXPECT_EQ(Get(Path("Mand.iff")), "old");
  ExpectOnly({"Mand.iff"});
  // Even the superuser can't create files here, so no child is needed.
  EXPECT_EQ(Open("/proc/Mand.iff", MODE_NEWFILE), 0);
  EXPECT_NE(IoErr(), 0);
  EXPECT_FALSE(fs::exists("/proc/Mand.iff"));
}

TEST_F(MachineFiles, AFailedWriteLosesTheNewFileAndKeepsTheOld) {
  Put(Path("Mand.bmp"), "old picture");
  // A file size limit stands in for a full disk: writes past it fail.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  // Only the soft limit is lowered; the hard one stays, so the old value can be set again without
  // privileges.
  rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The list may already hold files from other tests, so its size is compared instead of expecting
  // it empty.
  const size_t before = host::CompletedFiles().size();
  std::vector<std::pair<std::string, bool>> closed;
  host::SetFileObserver([&](const std::string &name, bool whole) { closed.emplace_back(name, whole); });

  BPTR file = Open(Path("Mand.bmp").c_str(), MODE_NEWFILE);
  ASSERT_NE(file, 0);
  std::string block(600, 'x');
  EXPECT_EQ(Write(file, block.data(), 600), 600);
  // 600 bytes are in and the limit is 1000, so only 400 of these would fit. A partly written block
  // counts as a failure, not as 400.
  EXPECT_EQ(Write(file, block.data(), 600), -1);
  EXPECT_EQ(IoErr(), EFBIG);
  // Later writes fail too: a file with a hole in it is no use.
  EXPECT_EQ(Write(file, block.data(), 10), -1);
  // Close is where the program learns that the save as a whole failed, and the cause is still the
  // write's error.
  EXPECT_FALSE(Close(file));
  EXPECT_EQ(IoErr(), EFBIG);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  host::SetFileObserver(nullptr);
  EXPECT_EQ(closed, (std::vector<std::pair<std::string, bool>>{{Path("Mand.bmp"), false}}));

  EXPECT_EQ(Get(Path("Mand.bmp")), "old picture");
  ExpectOnly({"Mand.bmp"});
  EXPECT_EQ(host::CompletedFiles().size(), before);
}

TEST_F(MachineFiles, HandlesThatAreNotOpenAreRefused) {
  char byte;
  EXPECT_EQ(Read(12345, &byte, 1), -1);
  EXPECT_EQ(IoErr(), EBADF);
  // 0 is what a failed Open returns, so closing it unchecked is refused like any other unknown
  // handle.
  EXPECT_FALSE(Close(0));
  EXPECT_EQ(IoErr(), EBADF);
  BPTR file = Open(Path("x").c_str(), MODE_NEWFILE);
  ASSERT_NE(file, 0);
  EXPECT_TRUE(Close(file));
  EXPECT_EQ(Write(file, "late", 4), -1) << "a closed handle is gone";
  EXPECT_FALSE(Close(file));
  // The file exists by now, so the refusal is about the unknown mode and not a missing file.
  EXPECT_EQ(Open(Path("x").c_str(), 1234), 0);
  EXPECT_EQ(IoErr(), EINVAL);
}

}  // namespace
