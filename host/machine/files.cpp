// dos files on the host: reading existing regular files, and writing new ones so
// that a save either completes or leaves the old file as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "dos.h"
#include "internal.h"

namespace host {
namespace {

int32_t lastError = 0;

// Reasons of the host's own beyond the errno values.
constexpr int32_t kFolderUnwritable = 100001;
constexpr int32_t kNamedPipe = 100002;
constexpr int32_t kDevice = 100003;
constexpr int32_t kSocket = 100004;
constexpr int32_t kTakesNoFiles = 100005;

int NotAFile(mode_t mode) {
  if (S_ISREG(mode)) return 0;
  if (S_ISDIR(mode)) return EISDIR;
  if (S_ISFIFO(mode)) return kNamedPipe;
  if (S_ISSOCK(mode)) return kSocket;
  return kDevice;
}

int32_t Fail(int error) {
  lastError = error;
  return -1;
}

BPTR NoFile(int error) {
  lastError = error;
  return 0;
}

// A new file is written unnamed in its folder where the file system allows
// (nothing of it stays behind whatever ends the program) and gets a name only
// once complete; elsewhere it is written under a hidden temporary name.
class HostFile {
 public:
  HostFile(int fd, std::string target, std::string fresh, bool unnamed = false,
           bool replaces = true)
      : fd_(fd), target_(std::move(target)), fresh_(std::move(fresh)), unnamed_(unnamed),
        replaces_(replaces) {
    if (!unnamed_ && !fresh_.empty()) NoteTemporary(fresh_);
  }
  ~HostFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!fresh_.empty() && !unnamed_) ::unlink(fresh_.c_str());
    if (!fresh_.empty()) ForgetTemporary();
  }
  HostFile(const HostFile &) = delete;
  HostFile &operator=(const HostFile &) = delete;

  bool Writing() const { return !fresh_.empty(); }

  int32_t Read(void *buffer, int32_t length) {
    if (Writing()) return Fail(EBADF);
    ssize_t got;
    do got = ::read(fd_, buffer, static_cast<size_t>(length));
    while (got < 0 && errno == EINTR);
    return got < 0 ? Fail(errno) : static_cast<int32_t>(got);
  }

  int32_t Write(const void *buffer, int32_t length) {
    if (!Writing()) return Fail(EBADF);
    if (error_ != 0) return Fail(error_);  // the file is lost already
    const char *bytes = static_cast<const char *>(buffer);
    for (int32_t done = 0; done < length;) {
      ssize_t put = ::write(fd_, bytes + done, static_cast<size_t>(length - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        error_ = put < 0 ? errno : ENOSPC;
        return Fail(error_);
      }
      done += static_cast<int32_t>(put);
    }
    written_ += length;
    return length;
  }

  int64_t Seek(int64_t position) {
    const off_t before = ::lseek(fd_, 0, SEEK_CUR);
    if (before < 0 || ::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) return Fail(errno);
    return before;
  }

  // Completes a new file in its target's place; true when all of it is there.
  bool Finish() {
    if (!Writing()) {
      if (CloseFd() == 0) return true;
      Fail(errno);
      return false;
    }
    if (error_ == 0 && ::fsync(fd_) != 0) error_ = errno;
    if (error_ == 0 && unnamed_) error_ = GiveName();
    if (CloseFd() != 0 && error_ == 0) error_ = errno;
    if (error_ == 0) error_ = PutInPlace();
    if (error_ != 0) {
      Fail(error_);
      return false;
    }
    fresh_.clear();
    ForgetTemporary();
    SyncFolder();
    return true;
  }

  const std::string &Target() const { return target_; }
  long long Written() const { return written_; }

 private:
  int CloseFd() {
    int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

  // A rename takes the place of whatever has the target's name; a link takes
  // none (EEXIST), and the fresh name goes once the target has the file. A file
  // system without links (FAT, the browser's) is given the rename once the name
  // is seen free.
  int PutInPlace() {
    if (replaces_) return Rename();
    if (::link(fresh_.c_str(), target_.c_str()) == 0) {
      ::unlink(fresh_.c_str());
      return 0;
    }
    struct stat there{};
    if (errno == EEXIST || ::lstat(target_.c_str(), &there) == 0) return EEXIST;
    return Rename();
  }

  int Rename() { return ::rename(fresh_.c_str(), target_.c_str()) == 0 ? 0 : errno; }

  // Links the unnamed file under a fresh hidden name beside its target (a link
  // cannot replace a file; the rename then does); 0 or the reason it failed.
  int GiveName() {
    const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = HiddenName(target_) + std::to_string(::getpid()) + "." +
                         std::to_string(attempt);
      NoteTemporary(name);
      if (::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ||
          ::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        fresh_ = name;
        unnamed_ = false;
        return 0;
      }
      if (errno != EEXIST) {
        ForgetTemporary();
        return errno;
      }
    }
    ForgetTemporary();
    return EEXIST;
  }

  // The new name itself must survive a crash, not only the file's bytes.
  void SyncFolder() const {
    std::string folder = FolderOf(target_);
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
  }

 public:
  static std::string FolderOf(const std::string &path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
  }

  // "folder/.name." for "folder/name".
  static std::string HiddenName(const std::string &path) {
    std::string folder = FolderOf(path);
    const size_t slash = path.rfind('/');
    std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
    return (folder == "/" ? "" : folder) + "/." + base + ".";
  }

 private:
  int fd_;
  std::string target_;
  std::string fresh_;  // the new file while it is written; empty for reading
  bool unnamed_;       // fresh_ is its folder: the file has no name yet
  bool replaces_;      // it may take the place of a file of its name
  int error_ = 0;
  long long written_ = 0;
};

std::map<BPTR, std::unique_ptr<HostFile>> &OpenFiles() {
  static std::map<BPTR, std::unique_ptr<HostFile>> files;
  return files;
}

std::function<void(const std::string &, bool)> &FileObserver() {
  static std::function<void(const std::string &, bool)> observer;
  return observer;
}

std::vector<CompletedFile> &Completed() {
  static std::vector<CompletedFile> files;
  return files;
}

BPTR Keep(std::unique_ptr<HostFile> file) {
  BPTR handle = reinterpret_cast<BPTR>(file.get());
  OpenFiles()[handle] = std::move(file);
  return handle;
}

HostFile *Find(BPTR handle) {
  auto it = OpenFiles().find(handle);
  if (it != OpenFiles().end()) return it->second.get();
  lastError = EBADF;
  return nullptr;
}

BPTR OpenExisting(const char *name) {
  // Not blocking: a named pipe must not hang the program.
  int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return NoFile(errno);
  struct stat info{};
  int error = ::fstat(fd, &info) != 0 ? errno : NotAFile(info.st_mode);
  if (error != 0) {
    ::close(fd);
    return NoFile(error);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return Keep(std::make_unique<HostFile>(fd, name, ""));
}

// A name that is there but is neither a file nor a link is never replaced.
int Replaceable(const char *name, struct stat &info) {
  if (::lstat(name, &info) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) return 0;
  return S_ISDIR(info.st_mode) ? EISDIR : NotAFile(info.st_mode);
}

mode_t CreationMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The file a save replaces keeps its owner and mode; a new file (or one in the
// place of a link) gets the usual mode. Set-id bits survive only with the owner.
int TakeOver(int fd, const struct stat &old) {
  if (!S_ISREG(old.st_mode)) return ::fchmod(fd, CreationMode()) == 0 ? 0 : errno;
  mode_t mode = old.st_mode & 07777;
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) mode &= ~(S_ISUID | S_ISGID);
  return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

// A folder the new file cannot be made in is named as the reason. The kernel's
// own file systems (/proc) answer a new file in a folder that is there with "no
// such file", which would say the folder is missing.
int CreationError(int error, const std::string &folder) {
  if (error == EACCES || error == EPERM) return kFolderUnwritable;
  struct stat info{};
  if (error == ENOENT && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_nlink > 0)
    return kTakesNoFiles;
  return error;
}

BPTR OpenNew(const char *name, bool replaces) {
  struct stat old{};
  if (!replaces && ::lstat(name, &old) == 0) return NoFile(EEXIST);
  if (int error = Replaceable(name, old)) return NoFile(error);
  std::string target = name;
  std::string folder = HostFile::FolderOf(target);
  std::string fresh = folder;
  bool unnamed = true;
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    fresh = HostFile::HiddenName(target) + "XXXXXX";
    unnamed = false;
    fd = ::mkstemp(fresh.data());
  }
  if (fd < 0) return NoFile(CreationError(errno, folder));
  auto file = std::make_unique<HostFile>(fd, target, fresh, unnamed, replaces);
  if (int error = TakeOver(fd, old)) return NoFile(error);
  return Keep(std::move(file));
}

}  // namespace

const std::vector<CompletedFile> &CompletedFiles() { return Completed(); }

void SetFileObserver(std::function<void(const std::string &name, bool whole)> observer) {
  FileObserver() = std::move(observer);
}

// A file that is not complete was never put in its target's place: closing it
// here removes it, and the target stays as it was.
void DropUnfinishedFiles() { OpenFiles().clear(); }

}  // namespace host

BPTR Open(const char *name, int32_t accessMode) {
  if (!name || !*name) return host::NoFile(name ? ENOENT : EINVAL);
  if (accessMode == MODE_OLDFILE) return host::OpenExisting(name);
  if (accessMode == MODE_NEWFILE || accessMode == MODE_NEWONLY)
    return host::OpenNew(name, accessMode == MODE_NEWFILE);
  return host::NoFile(EINVAL);
}

int32_t Read(BPTR file, void *buffer, int32_t length) {
  host::HostFile *open = host::Find(file);
  if (!open) return -1;
  if (length < 0 || (!buffer && length > 0)) return host::Fail(EINVAL);
  return open->Read(buffer, length);
}

int32_t Write(BPTR file, const void *buffer, int32_t length) {
  host::HostFile *open = host::Find(file);
  if (!open) return -1;
  if (length < 0 || (!buffer && length > 0)) return host::Fail(EINVAL);
  return open->Write(buffer, length);
}

bool Close(BPTR file) {
  host::HostFile *open = host::Find(file);
  if (!open) return false;
  bool writing = open->Writing();
  bool done = open->Finish();
  if (done && writing) host::Completed().push_back({open->Target(), open->Written()});
  const std::string name = writing ? open->Target() : "";
  host::OpenFiles().erase(file);
  if (writing && host::FileObserver()) host::FileObserver()(name, done);
  return done;
}

void Discard(BPTR file) {
  host::HostFile *open = host::Find(file);
  if (!open) return;
  const bool writing = open->Writing();
  const std::string name = writing ? open->Target() : "";
  host::OpenFiles().erase(file);
  if (writing && host::FileObserver()) host::FileObserver()(name, false);
}

int64_t Seek(BPTR file, int64_t position, int32_t mode) {
  host::HostFile *open = host::Find(file);
  if (!open) return -1;
  if (mode != OFFSET_BEGINNING || position < 0) return host::Fail(EINVAL);
  return open->Seek(position);
}

int32_t IoErr() { return host::lastError; }

const char *IoErrText(int32_t code) {
  switch (code) {
    case host::kFolderUnwritable: return "Permission denied: the folder can't be written";
    case host::kNamedPipe: return "Is a named pipe, not a file";
    case host::kDevice: return "Is a device, not a file";
    case host::kSocket: return "Is a socket, not a file";
    case host::kTakesNoFiles: return "The folder's file system takes no new files";
    default: return std::strerror(code);
  }
}
