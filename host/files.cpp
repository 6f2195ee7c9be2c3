// dos files on the host: reading existing regular files, and writing new ones so
// that a save either completes or leaves the old file as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "host/dos.h"
#include "host/internal.h"

namespace host {
namespace {

int32_t lastError = 0;

int32_t Fail(int error) {
  lastError = error;
  return -1;
}

BPTR NoFile(int error) {
  lastError = error;
  return 0;
}

class HostFile {
 public:
  HostFile(int fd, std::string target, std::string fresh)
      : fd_(fd), target_(std::move(target)), fresh_(std::move(fresh)) {}
  ~HostFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!fresh_.empty()) ::unlink(fresh_.c_str());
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

  // Completes a new file in its target's place; true when all of it is there.
  bool Finish() {
    if (!Writing()) {
      if (CloseFd() == 0) return true;
      Fail(errno);
      return false;
    }
    if (error_ == 0 && ::fsync(fd_) != 0) error_ = errno;
    if (CloseFd() != 0 && error_ == 0) error_ = errno;
    if (error_ == 0 && ::rename(fresh_.c_str(), target_.c_str()) != 0) error_ = errno;
    if (error_ != 0) {
      Fail(error_);
      return false;
    }
    fresh_.clear();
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

 private:
  int fd_;
  std::string target_;
  std::string fresh_;  // the new file while it is written; empty for reading
  int error_ = 0;
  long long written_ = 0;
};

std::map<BPTR, std::unique_ptr<HostFile>> &OpenFiles() {
  static std::map<BPTR, std::unique_ptr<HostFile>> files;
  return files;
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
  int error = ::fstat(fd, &info) != 0 ? errno : !S_ISREG(info.st_mode) ? EISDIR : 0;
  if (error != 0) {
    ::close(fd);
    return NoFile(error);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return Keep(std::make_unique<HostFile>(fd, name, ""));
}

// A name that is there but is neither a file nor a link is never replaced.
int Replaceable(const char *name) {
  struct stat info{};
  if (::lstat(name, &info) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) return EPERM;
  return 0;
}

mode_t CreationMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

BPTR OpenNew(const char *name) {
  if (int error = Replaceable(name)) return NoFile(error);
  std::string target = name;
  std::string folder = HostFile::FolderOf(target);
  const size_t slash = target.rfind('/');
  std::string base = target.substr(slash == std::string::npos ? 0 : slash + 1);
  std::string fresh = (folder == "/" ? "" : folder) + "/." + base + ".XXXXXX";
  int fd = ::mkstemp(fresh.data());
  if (fd < 0) return NoFile(errno);
  if (::fchmod(fd, CreationMode()) != 0) {
    int error = errno;
    ::close(fd);
    ::unlink(fresh.c_str());
    return NoFile(error);
  }
  return Keep(std::make_unique<HostFile>(fd, target, fresh));
}

}  // namespace

const std::vector<CompletedFile> &CompletedFiles() { return Completed(); }

// A file that is not complete was never put in its target's place: closing it
// here removes it, and the target stays as it was.
void DropUnfinishedFiles() { OpenFiles().clear(); }

}  // namespace host

BPTR Open(const char *name, int32_t accessMode) {
  if (!name || !*name) return host::NoFile(name ? ENOENT : EINVAL);
  if (accessMode == MODE_OLDFILE) return host::OpenExisting(name);
  if (accessMode == MODE_NEWFILE) return host::OpenNew(name);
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
  host::OpenFiles().erase(file);
  return done;
}

int32_t IoErr() { return host::lastError; }

const char *IoErrText(int32_t code) { return std::strerror(code); }
